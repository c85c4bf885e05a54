// The rows of the gacha banner, draw, rate and shop tables, with their columns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/enums/JobType.h"
#include "data/tables/SharedTableEnums.h"
#include "data/tables/TableEnums.h"
#include "data/values/Cost.h"
#include "data/values/Reward.h"
#include "data/tables/TableClasses.h"

// Declares the row types of the gacha and shop data from X-macro lists: a list hands X a type and
// a name for each column, and TABLE_ROW builds a row type with those columns as members. Index
// columns such as percent_idx are bare int32_t, so the compiler can't catch a number meant for
// another table, whereas shop_idx is typed as SHOP_TYPE. At the end TABLE_IN_GACHA_SHOP passes its
// arguments through while TABLE_AREA_CLASSES expands, then drops them, so that a later expansion
// in another header doesn't declare this area's classes again. The rows must stand above that
// expansion.
#define GACHAGROUPTABLE_GACHAGROUPDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(std::vector<int32_t>, single_gachas) \
    X(std::vector<int32_t>, multi_gachas) \
    X(GACHA_TYPE, gacha_type) \
    X(JOB_TYPE, job_type) \
    X(int32_t, gacha_order) \
    X(SPRITE_ATLAS_TYPE, atlas_name) \
    X(std::string, icon_name) \
    X(GACHA_BANNER_ANCHOR, text_anchor) \
    X(GACHA_BANNER_ANCHOR, sub_text_anchor) \
    X(int32_t, limit_level) \
    X(int32_t, percent_idx)
// The list is passed by name: with no parenthesis after it, a function-like macro stays unexpanded
// until TABLE_ROW applies it to an X. A column type with a bare comma, such as std::pair<int,
// int>, would reach X as two arguments and needs an alias first.
TABLE_ROW(GachaGroupTable_GachaGroupData, GACHAGROUPTABLE_GACHAGROUPDATA_COLUMNS)

#define GACHATABLE_GACHADATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(std::vector<Cost>, cost_list) \
    X(std::vector<Reward>, reward_list) \
    X(int32_t, repeat) \
    X(int32_t, reward_group_idx) \
    X(int32_t, daily_free) \
    X(std::string, description) \
    X(std::string, sub_description)
TABLE_ROW(GachaTable_GachaData, GACHATABLE_GACHADATA_COLUMNS)

#define GACHAREWARDTABLE_GACHAREWARDDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, group_idx) \
    X(Reward, reward) \
    X(int32_t, ratio)
TABLE_ROW(GachaRewardTable_GachaRewardData, GACHAREWARDTABLE_GACHAREWARDDATA_COLUMNS)

#define GACHAPERCENTTABLE_GACHAPERCENTDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(int32_t, grade_1) \
    X(int32_t, pickup_grade_1) \
    X(int32_t, grade_2) \
    X(int32_t, pickup_grade_2) \
    X(int32_t, grade_3) \
    X(int32_t, pickup_grade_3) \
    X(int32_t, grade_4) \
    X(int32_t, pickup_grade_4) \
    X(int32_t, grade_5) \
    X(int32_t, pickup_grade_5) \
    X(int32_t, grade_6) \
    X(int32_t, pickup_grade_6)
TABLE_ROW(GachaPercentTable_GachaPercentData, GACHAPERCENTTABLE_GACHAPERCENTDATA_COLUMNS)

#define SHOPTABLE_SHOPDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(SHOP_TYPE, type) \
    X(int32_t, start_day_count) \
    X(int32_t, reward)
TABLE_ROW(ShopTable_ShopData, SHOPTABLE_SHOPDATA_COLUMNS)

#define SHOPPRODUCTTABLE_SHOPPRODUCTDATA_COLUMNS(X) \
    X(int32_t, idx) \
    X(SHOP_TYPE, shop_idx) \
    X(std::vector<Cost>, cost_list) \
    X(std::vector<Reward>, reward_list) \
    X(TIME_TYPE, stock_limit_type) \
    X(int32_t, stock) \
    X(int32_t, stage_idx) \
    X(int32_t, finish_stage_idx) \
    X(JOB_TYPE, Job_group) \
    X(int32_t, sale_percent)
TABLE_ROW(ShopProductTable_ShopProductData, SHOPPRODUCTTABLE_SHOPPRODUCTDATA_COLUMNS)

#define TICKETCOSTTABLE_TICKETCOSTDATA_COLUMNS(X) \
    X(TICKET_TYPE, idx) \
    X(std::vector<Cost>, cost_list)
TABLE_ROW(TicketCostTable_TicketCostData, TICKETCOSTTABLE_TICKETCOSTDATA_COLUMNS)

#undef TABLE_IN_GACHA_SHOP
#define TABLE_IN_GACHA_SHOP(...) __VA_ARGS__
TABLE_AREA_CLASSES
#undef TABLE_IN_GACHA_SHOP
#define TABLE_IN_GACHA_SHOP(...)
