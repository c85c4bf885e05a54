// CostumeDressing: the looks a costume layer handler gets from a job's and gender's base and from worn bag entries.
#pragma once

#include <cstdint>

#include "data/enums/CostumeType.h"
#include "data/enums/GenderType.h"
#include "data/enums/JobType.h"

class CostumeLayerHandler;

/// Static. An entry is named by its bag kind (the server's number) and its table id: one missing from the costume
/// or equipment table throws the table's missing-key error, which ends the caller's operation.
class CostumeDressing {
public:
    CostumeDressing() = delete;

    /// Sets the gender (without marking dirty) and writes the BASE looks of the job and gender (body "base"; the
    /// job's weapon and sub-hand; hair and make-up "base_male" or "base_female"; chest "underwear_0" or
    /// "underwear_1", female looks for every gender but MALE). Cells it does not write keep their value.
    static void SetBaseLooks(CostumeLayerHandler& handler, GENDER_TYPE gender, JOB_TYPE job);
    /// A costume goes on its slot's COSTUME layer; an equipment piece on its slot's EQUIPMENT layer, a two-hand
    /// weapon first clearing the base one-hand and sub-hand looks, any other weapon the equipment two-hand look.
    /// Rows that dress no slot, and other bag kinds, change nothing.
    static void Equip(CostumeLayerHandler& handler, int32_t bagType, int32_t tableId);
    /// Takes a costume or equipment piece off its slot's layer (base looks cleared by a two-hand weapon stay
    /// cleared until the handler is rebuilt).
    static void Unequip(CostumeLayerHandler& handler, int32_t bagType, int32_t tableId);
};
