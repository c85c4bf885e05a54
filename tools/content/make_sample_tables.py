#!/usr/bin/env python3
"""Writes the sample game's table files (content/tables/*.xml): one XML file per table, root <rows>, one <row>
per data row, one child element per column. Deterministic: the same output on every run, the destiny table
included (a fixed-seed generator). Usage: tools/content/make_sample_tables.py [output folder]"""
import os
import sys
from xml.sax.saxutils import escape

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'content', 'tables')
T = {}

def table(name, rows):
    T[name] = rows

def cell(v):
    if isinstance(v, bool):
        return 'true' if v else 'false'
    return str(v)

def rw(*groups):
    return ''.join('[' + ','.join(str(x) for x in g) + ']' for g in groups)

def lst(values):
    return '[' + ','.join(str(v) for v in values) + ']' if values else ''

JOBS = ['FIGHTER', 'HUNTER', 'MAGE']
GRADES = range(1, 7)
GRADE_NAME = {1: '일반', 2: '고급', 3: '희귀', 4: '영웅', 5: '전설', 6: '신화'}

# ---- actors, stats, skills ------------------------------------------------------------------------------------
def status_row(idx, hp, atk, dfn, main, growth):
    stats = [('HP_MAX', hp), ('ATK', atk), ('DEF', dfn), (main, 10), ('MP_MAX', 100), ('CRI_RATE', 500),
             ('CRI_DAMAGE', 15000), ('ACCURACY', 9000), ('ATK_SPEED', 10000), ('MOVE_SPEED', 10000)]
    row = {'idx': idx}
    for i in range(25):
        if i < len(stats):
            st, v = stats[i]
            row['stat_%d' % i] = rw([st, v, growth])
        else:
            row['stat_%d' % i] = rw(['NONE', 0, 0])
    return row

actors, statuses = [], []
PLAYER_SKILLS = {'FIGHTER': [10101, 10102, 10103, 10104], 'HUNTER': [10201, 10202, 10203, 10204],
                 'MAGE': [10301, 10302, 10303, 10304]}
ATTACK = {'FIGHTER': 10001, 'HUNTER': 10002, 'MAGE': 10003}
MAIN = {'FIGHTER': 'STR', 'HUNTER': 'DEX', 'MAGE': 'INT'}
JOB_KR = {'FIGHTER': '전사', 'HUNTER': '궁수', 'MAGE': '마법사'}
# A job's actor id is 9000 + 1000 x job (10000, 11000, 12000): the client derives it from the player's job.
for n, job in enumerate(JOBS, 1):
    actors.append({'idx': 9000 + 1000 * n, 'actor_type': 'PLAYER', 'prefab': 'player_' + job.lower(), 'prefab_type': 'HUMAN',
                   'main_stat': MAIN[job], 'attack_skills': lst([ATTACK[job]]), 'active_skills': lst(PLAYER_SKILLS[job]),
                   'passive_skills': '', 'skill_sequence': '', 'collider_radius': 40, 'height': 180, 'move_type': 'GROUND',
                   'duration_ratio': 0, 'name': JOB_KR[job], 'status_idx': n, 'costume_idx': 0,
                   'footstep_auido': 'fx_step', 'damage_audio': 'fx_hit', 'death_auido': 'fx_death'})
    statuses.append(status_row(n, 1000, 50, 20, MAIN[job], 10500))
MONSTERS = list(range(1001, 1011))
BOSSES = [2001, 2002, 2003, 2004]
for i, m in enumerate(MONSTERS):
    actors.append({'idx': m, 'actor_type': 'MONSTER', 'prefab': 'monster_%02d' % (i + 1), 'prefab_type': 'CREATURE',
                   'main_stat': 'STR', 'attack_skills': lst([11001]), 'active_skills': '', 'passive_skills': lst([11901]) if i % 3 == 2 else '',
                   'skill_sequence': '', 'collider_radius': 30, 'height': 120, 'move_type': 'GROUND', 'duration_ratio': 0,
                   'name': '몬스터 %d' % (i + 1), 'status_idx': 101 + i, 'costume_idx': 0, 'footstep_auido': '',
                   'damage_audio': 'fx_hit', 'death_auido': 'fx_monster_death'})
    statuses.append(status_row(101 + i, 300 + 60 * i, 20 + 5 * i, 5 + 2 * i, 'STR', 10300))
for i, b in enumerate(BOSSES):
    actors.append({'idx': b, 'actor_type': 'BOSS', 'prefab': 'boss_%02d' % (i + 1), 'prefab_type': 'CREATURE',
                   'main_stat': 'STR', 'attack_skills': lst([11002]), 'active_skills': '', 'passive_skills': lst([11901]),
                   'skill_sequence': '', 'collider_radius': 60, 'height': 240, 'move_type': 'GROUND', 'duration_ratio': 0,
                   'name': '보스 %d' % (i + 1), 'status_idx': 201 + i, 'costume_idx': 0, 'footstep_auido': 'fx_boss_step',
                   'damage_audio': 'fx_hit', 'death_auido': 'fx_boss_death'})
    statuses.append(status_row(201 + i, 5000 + 3000 * i, 80 + 30 * i, 40 + 10 * i, 'STR', 10400))
NPCS = [(3001, 'BLACKSMITH', '대장장이'), (3002, 'ALCHEMIST', '연금술사'), (3003, 'FORTUNE_TELLER', '점술가'),
        (3004, 'TAILOR', '재단사'), (3005, 'MERCHANT', '상인'), (3006, 'TRADING_AGENT', '중개인'),
        (3007, 'GODDESS', '여신'), (3100, 'GUEST', '여행자')]
for n, (a, role, name) in enumerate(NPCS):
    actors.append({'idx': a, 'actor_type': 'NPC', 'prefab': 'npc_human', 'prefab_type': 'HUMAN', 'main_stat': 'NONE',
                   'attack_skills': '', 'active_skills': '', 'passive_skills': '', 'skill_sequence': '',
                   'collider_radius': 40, 'height': 180, 'move_type': 'GROUND', 'duration_ratio': 0, 'name': name,
                   'status_idx': 301, 'costume_idx': 1 + n, 'footstep_auido': '', 'damage_audio': '', 'death_auido': ''})
statuses.append(status_row(301, 100, 0, 0, 'STR', 0))
table('Actor', actors)
table('ActorStatus', statuses)

skills, effects, player_skills, acquires = [], [], [], []
def skill(idx, name, desc, script, active=1, target='ENEMY', cat='DAMAGE', rng=150, cool=50000, mp=10, dur=10000,
          atype='INSTANT', passive='', stance=0, vfx=1, icon='skill'):
    skills.append({'idx': idx, 'active': active, 'name': name, 'description': desc,
                   'description_effect_idx': lst([script[0][0]]) if script else '', 'atlas_name': 'SkillIcon',
                   'icon_name': '%s_%d' % (icon, idx), 'animation': 'attack' if active else '', 'cast_sound': lst(['fx_cast']),
                   'event_frame_ratio': 5000, 'target': target, 'active_effect_idx': rw(*script) if active else '',
                   'passive_effect_idx': passive, 'stance_idx': stance, 'range_type': 'MELEE', 'apply_attack_speed': 'YES',
                   'apply_cancel': 'NO', 'apply_animation': 'YES', 'active_target_range': rng, 'active_target_max': 3,
                   'active_type': atype, 'active_option_ratio': dur, 'use_mp': mp, 'active_cooltime_ratio': cool,
                   'visual_effect_idx': vfx, 'battle_point': rw(['BATTLE_POINT', 100, 10500]), 'category': cat})
def effect(idx, etype, params, buff='NONE', target='TARGET', dur=0, vfx=0, loop=1):
    effects.append({'idx': idx, 'group_idx': 0, 'target': target, 'trigger': 'NONE', 'trigger_condition': 0,
                    'active_rate': 10000, 'effect_type': etype, 'buff_type': buff, 'effect_param': params,
                    'knockback': 20 if etype == 'ATTACK_DAMAGE' else 0, 'order_type': 'NONE', 'max_count': 0,
                    'duration_ratio': dur, 'loop_count': loop, 'loop_delay_ratio': 0, 'visual_effect_idx': vfx,
                    'buff_atlas_name': 'BuffIcon' if etype == 'BUFF' else 'NONE',
                    'buff_icon_name': 'buff_%d' % idx if etype == 'BUFF' else ''})
for job, atk in ATTACK.items():
    effect(30000 + atk, 'ATTACK_DAMAGE', rw(['DAMAGE', 10000, 10000]), vfx=1)
    skill(atk, JOB_KR[job] + ' 기본 공격', '기본 공격으로 {0}%의 피해를 줍니다.', [[30000 + atk, 0]], mp=0, cool=10000, vfx=0)
for job, ids in PLAYER_SKILLS.items():
    for k, s in enumerate(ids):
        e = 20000 + s
        if k == 3:
            effect(e, 'BUFF', rw(['STAT', 'ATK', 500, 500, 'ADD']), buff='ATK_UP', target='SELF', dur=100000, vfx=2)
            skill(s, JOB_KR[job] + ' 강화', '공격력을 {0} 올립니다.', [[e, 0]], target='SELF', cat='BUFF', vfx=2)
        else:
            effect(e, 'ATTACK_DAMAGE', rw(['DAMAGE', 15000 + 5000 * k, 10300]), vfx=1)
            script = [[e, 0]] + ([[e, 5000]] if k == 2 else [])
            skill(s, '%s 기술 %d' % (JOB_KR[job], k + 1), '적에게 {0}%의 피해를 줍니다.', script, vfx=1)
        player_skills.append({'job': job, 'skill_idx': s, 'skill_idx_2hd': 0, 'job_grade': 0,
                              'max_level_effect_idx': '', 'mastery_25_stat': rw(['ATK', 10]),
                              'mastery_50_stat': rw(['ATK', 20]), 'mastery_100_stat': rw(['ATK', 40]),
                              'mastery_25_reward_list': rw(['GOLD', 1000]), 'mastery_50_reward_list': rw(['DIAMOND', 10]),
                              'mastery_100_reward_list': rw(['DIAMOND', 50])})
        acquires.append({'skill_idx': s, 'require_job': lst([job]), 'require_level': 1 + 5 * k,
                         'cost_list': rw(['SKILL_POINT', 1 + k])})
    for potion in (1000, 1100):
        player_skills.append({'job': job, 'skill_idx': potion, 'skill_idx_2hd': 0, 'job_grade': 0,
                              # A potion has no mastery steps: MAX marks a step without a stat.
                              'max_level_effect_idx': '', 'mastery_25_stat': rw(['MAX', 0]), 'mastery_50_stat': rw(['MAX', 0]),
                              'mastery_100_stat': rw(['MAX', 0]),
                              'mastery_25_reward_list': '', 'mastery_50_reward_list': '', 'mastery_100_reward_list': ''})
effect(31000, 'BUFF', rw(['STAT', 'HP_RECOVERY', 3000, 10500]), buff='HP_RECOVERY', target='SELF', dur=10000, vfx=3)
effect(31100, 'BUFF', rw(['STAT', 'MP_RECOVERY', 3000, 10500]), buff='MP_RECOVERY', target='SELF', dur=10000, vfx=3)
skill(1000, '체력 물약', '체력을 {0} 회복합니다.', [[31000, 0]], target='SELF', cat='HP_RECOVERY', mp=0, cool=100000, vfx=3, icon='potion')
skill(1100, '마나 물약', '마나를 {0} 회복합니다.', [[31100, 0]], target='SELF', cat='MP_RECOVERY', mp=0, cool=100000, vfx=3, icon='potion')
effect(31001, 'ATTACK_DAMAGE', rw(['DAMAGE', 10000, 10000]), vfx=1)
effect(31002, 'SPAWN', rw(['AREA_EFFECT', 1, 10000]), vfx=1)
effect(31901, 'PASSIVE', rw(['STAT', 'DEF', 50, 10300]))
skill(11001, '몬스터 공격', '', [[31001, 0]], mp=0, cool=15000, vfx=0)
skill(11002, '보스 공격', '', [[31001, 0], [31002, 3000]], mp=0, cool=20000, vfx=1)
skill(11901, '단단한 껍질', '방어력이 오릅니다.', [], active=0, target='SELF', cat='NONE', mp=0, cool=0, vfx=0,
      passive=rw([31901, 0]))
table('Skill', skills)
table('Effect', effects)
table('PlayerSkill', player_skills)
table('SkillAcquire', acquires)
table('SkillEnhanceCost', [{'idx': l, 'cost_list': rw(['SKILL_POINT', l], ['GOLD', 500 * l])} for l in range(1, 31)])
table('SkillStance', [{'idx': 1, 'stance_type': 'RUSH', 'stance_duration': 50000, 'stance_option': 3000},
                      {'idx': 2, 'stance_type': 'DEFENCE', 'stance_duration': 50000, 'stance_option': 3000}])
table('SkillAnimation', [{'idx': i, 'animations': rw(['attack_%d' % i, 0, 10000, 10000]), 'events': rw([5000])}
                         for i in range(1, 4)])
table('Projectile', [{'idx': 1, 'prefab_name': 'arrow', 'animation_names': lst(['fly']), 'target': 'ENEMY',
                      'collider_radius': 10, 'move_speed_ratio': 150000, 'action_count': 1, 'action_visual_effect_idx': 1,
                      'distance': 800, 'active_script': rw([31001, 0]), 'passive_script': '', 'rush_type': 'NO'}])
table('AreaEffect', [{'idx': 1, 'prefab_name': 'fire_field', 'animation_names': lst(['loop']), 'target': 'ENEMY',
                      'collider_radius': 120, 'move_type': 'FIX', 'move_param': 100, 'height_param': 0, 'multiple_param': 0,
                      'start_script': '', 'start_delay_ratio': 0, 'update_script': rw([31001, 0]), 'update_delay_ratio': 5000,
                      'update_count': 4, 'update_visual_effect_idx': 1, 'update_animation_loop': 'YES',
                      'duration_ratio': 20000, 'finish_script': '', 'finish_visual_effect_idx': 0, 'finish_delay_ratio': 0}])
table('VisualEffectGroup', [{'idx': 1, 'duration_ratio': 10000, 'stamp_delay_frame': 0, 'max_count': 0, 'items': lst([1, 4])},
                            {'idx': 2, 'duration_ratio': 10000, 'stamp_delay_frame': 0, 'max_count': 0, 'items': lst([2])},
                            {'idx': 3, 'duration_ratio': 10000, 'stamp_delay_frame': 0, 'max_count': 0, 'items': lst([3, 4])}])
def vfx_item(idx, rtype, name, anims):
    return {'idx': idx, 'resource_type': rtype, 'play_type': 'CLAMP', 'play_range_type': 'ROOT', 'is_direction': 'YES',
            'file_name': name, 'animation_names': lst(anims), 'delay_ratio': 0, 'duration_ratio': 10000,
            'coordinate_type': 'WORLD', 'is_surbordinate': 'YES', 'socket_to_attach': '', 'scale_ratio': 10000,
            'offset_x': 0, 'offset_y': 0, 'rotate_angle': 0}
table('VisualEffectItem', [vfx_item(1, 'EFFECT', '', ['hit']), vfx_item(2, 'EFFECT', '', ['buff']),
                           vfx_item(3, 'EFFECT', '', ['heal']), vfx_item(4, 'AUDIO', 'fx_hit', [])])
table('Ability', [{'idx': 1, 'target_type': 'SKILL', 'table_targets': lst([10101, 10201, 10301]),
                   'param': rw(['DAMAGE', 1000, 500, 'ADD']), 'battle_point': 50}])

# ---- player level and stat costs ------------------------------------------------------------------------------
exp, lv = [], []
total = 0
for l in range(1, 61):
    total += 100 * l * l
    lv.append({'level': l, 'max_exp': total, 'stat_point': 5})
table('PlayerLevel', lv)
table('StatEnhanceCost', [{'idx': v, 'cost_list': rw(['STAT_POINT', 1 + v // 50])} for v in range(1, 201)])

# ---- items, tokens, benefits ----------------------------------------------------------------------------------
items = [
    (101, 1, 'NONE', '', 3, 'Item', 'ticket_costume', '의상 뽑기권', '의상 뽑기에 사용합니다.'),
    (111, 1, 'NONE', '', 3, 'Item', 'ticket_equipment', '장비 뽑기권', '장비 뽑기에 사용합니다.'),
    (201, 0, 'RESOURCE_BOX', 'GOLD,2', 2, 'Item', 'box_gold', '골드 상자', ''),
    (202, 0, 'RESOURCE_BOX', 'EXP,8', 3, 'Item', 'box_exp', '경험치 상자', ''),
    (301, 1, 'BLESS_SCROLL', '', 3, 'Item', 'scroll_bless', '축복 주문서', '장비에 축복을 부여합니다.'),
    (401, 1, 'MONSTER_CARD', '', 1, 'MonsterCardIcon', 'card_401', '슬라임 카드', '슬라임의 힘이 깃든 카드입니다.'),
    (402, 1, 'MONSTER_CARD', '', 2, 'MonsterCardIcon', 'card_402', '늑대 카드', '늑대의 힘이 깃든 카드입니다.'),
    (403, 1, 'MONSTER_CARD', '', 3, 'MonsterCardIcon', 'card_403', '골렘 카드', '골렘의 힘이 깃든 카드입니다.'),
    (404, 1, 'MONSTER_CARD', '', 4, 'MonsterCardIcon', 'card_404', '드래곤 카드', '드래곤의 힘이 깃든 카드입니다.'),
    (501, 0, 'SELECTIVE_BOX', '', 4, 'Item', 'box_select', '선택 상자', ''),
    (601, 1, 'NONE', '', 1, 'Item', 'material_ore', '강화석', '장비 강화 재료입니다.'),
]
table('SelectiveBox', [{'item_idx': 501, 'reward_list': rw(['ITEM', 101, 3], ['ITEM', 111, 3], ['DIAMOND', 300])}])
table('Item', [dict(zip(['idx', 'tradeable', 'item_type', 'param', 'grade', 'atlas_name', 'icon_name', 'item_name',
                         'item_description'], r)) for r in items])
table('Token', [{'idx': 500000, 'desc': '친구에게 받은 우정의 증표입니다.', 'name_idx': '우정 포인트', 'atlas_name': 'CommonIcon', 'icon_name': 'token_friend'},
                {'idx': 500001, 'desc': '구매로 쌓인 마일리지입니다.', 'name_idx': '마일리지', 'atlas_name': 'CommonIcon', 'icon_name': 'token_mileage'},
                {'idx': 500002, 'desc': '아레나에서 얻는 주화입니다.', 'name_idx': '아레나 주화', 'atlas_name': 'CommonIcon', 'icon_name': 'token_arena'}])
table('Benefit', [{'idx': 1, 'type': 'IDLE_GOLD_PERCENT', 'value': 2000, 'stat_list': rw(['IDLE_GOLD_RATE', 2000])},
                  {'idx': 2, 'type': 'IDLE_SKILL_POINT_PERCENT', 'value': 2000, 'stat_list': rw(['IDLE_SKILL_POINT_RATE', 2000])}])

# ---- equipment ------------------------------------------------------------------------------------------------
EQUIP_KINDS = [('SWORD', 'FIGHTER', 'ATK', '검'), ('BOW', 'HUNTER', 'ATK', '활'), ('STAFF', 'MAGE', 'ATK', '지팡이'),
               ('HEAD', '', 'DEF', '투구'), ('CHEST', '', 'DEF', '갑옷'), ('RING', '', 'CRI_RATE', '반지'),
               ('NECKLACE', '', 'HP_MAX', '목걸이'), ('EARRING', '', 'ACCURACY', '귀걸이')]
VISUAL_OF_EQUIP = {'SWORD': ('ONE_HAND', 'sword'), 'BOW': ('TWO_HAND', 'bow'), 'STAFF': ('TWO_HAND', 'staff'),
                   'HEAD': ('HEAD', 'helmet'), 'CHEST': ('CHEST', 'armor')}
equipment, enhance, visuals = [], [], []
visual_names = {}
def visual(name, etype, slots):
    n = sum(1 for v in visuals if v['EquipType'] == etype)
    idx = (COSTUME_EQUIP[etype] + 1) * 100000 + n
    parts = [[idx * 10 + i, slot, 'Assets/Costume/%s/%s/%s_%d' % (etype.title().replace('_', ''), name, name, i)]
             for i, slot in enumerate(slots)]
    visuals.append({'Idx': idx, 'Name': name, 'EquipType': etype, 'Parts': rw(*parts), 'HideSlots': ''})
    visual_names[(name, etype)] = idx
COSTUME_EQUIP = {'BODY': 0, 'ONE_HAND': 1, 'SUB_HAND': 2, 'TWO_HAND': 3, 'CHEST': 4, 'CAPE': 5, 'HAIR': 6, 'HEAD': 7,
                 'MAKEUP': 8, 'FACE_UP': 9, 'FACE_DOWN': 10, 'EMOTION': 11}
SLOTS = {'ONE_HAND': ['w_1hd'], 'TWO_HAND': ['w_2hd'], 'HEAD': ['hat1'], 'CHEST': ['body1', 'armu1', 'armu2'],
         'HAIR': ['hairf1', 'hairb1'], 'CAPE': ['wing1'], 'FACE_UP': ['face1'], 'BODY': ['body1', 'head'],
         'SUB_HAND': ['shield1']}
visual('base', 'BODY', SLOTS['BODY'])
for g in GRADES:
    for k, (etype, job, stat, kr) in enumerate(EQUIP_KINDS):
        idx = 100000 + g * 1000 + k + 1
        cname = ''
        if etype in VISUAL_OF_EQUIP:
            vt, base = VISUAL_OF_EQUIP[etype]
            cname = '%s_%d' % (base, g)
            visual(cname, vt, SLOTS[vt])
        equipment.append({'idx': idx, 'equip_type': etype, 'grade': g, 'require_job': lst([job]) if job else '',
                          'require_level': 1 + (g - 1) * 10, 'mixable': 1 if g < 6 else 0,
                          'stat_list': rw([stat, 10 * g * g, 10500]), 'skill_idx': 0, 'visual_idx': 0, 'sell_gold': 100 * g,
                          'name_idx': '%s %s' % (GRADE_NAME[g], kr), 'desc_idx': 0, 'atlas_name': 'EquipmentIcon',
                          'icon_name': 'equip_%d' % idx, 'costume_name': cname, 'enhance_idx': idx,
                          'mastery_25_stat': rw([stat, 5 * g]), 'mastery_50_stat': rw([stat, 10 * g]),
                          'mastery_100_stat': rw([stat, 20 * g]), 'mastery_25_reward_list': rw(['GOLD', 500 * g]),
                          'mastery_50_reward_list': rw(['DIAMOND', 5 * g]), 'mastery_100_reward_list': rw(['ITEM', 601, 5 * g])})
        for l in range(1, 6):
            enhance.append({'idx': idx, 'level': l, 'stat_list': rw([stat, 10 * g * g + 5 * g * l, 10500])})
table('Equipment', equipment)
table('EquipEnhance', enhance)
table('EquipEnhanceRatio', [{'grade': g, 'level': l, 'success_ratio': max(1000, 10000 - 1500 * (l - 1) - 500 * (g - 1))}
                            for g in GRADES for l in range(1, 6)])
table('EquipEnhanceCost', [{'grade': g, 'level': l, 'cost_list': rw(['GOLD', 1000 * g * l], ['ITEM', 601, l])}
                           for g in GRADES for l in range(1, 6)])
table('EquipUpgradeCost', [{'grade': g, 'cost_list': rw(['GOLD', 10000 * g], ['ITEM', 601, 10 * g])} for g in range(1, 6)])
ups = []
for g in range(1, 6):
    nxt = [e for e in equipment if e['grade'] == g + 1]
    for i, e in enumerate(nxt):
        ups.append({'idx': len(ups) + 1, 'group_idx': g, 'reward': rw(['EQUIPMENT', e['idx']]), 'ratio': 10000 // len(nxt)})
table('EquipUpgradeReward', ups)
table('EquipMixCost', [{'level': g, 'cost_list': rw(['GOLD', 5000 * g])} for g in range(1, 6)])
mix = []
for g in range(1, 6):
    nxt = [e for e in equipment if e['grade'] == g + 1]
    share = 10000 // len(nxt)
    for i, e in enumerate(nxt):
        ratio = share if i < len(nxt) - 1 else 10000 - share * (len(nxt) - 1)
        mix.append({'idx': len(mix) + 1, 'grade': g, 'reward': rw(['EQUIPMENT', e['idx']]), 'ratio': ratio})
table('EquipMixReward', mix)
BLESS = [(1, '힘의 축복', [['ATK', 20]]), (2, '수호의 축복', [['DEF', 20]]), (3, '생명의 축복', [['HP_MAX', 200]]),
         (4, '날카로움의 축복', [['CRI_RATE', 300]]), (5, '신속의 축복', [['ATK_SPEED', 300]]),
         (6, '정확의 축복', [['ACCURACY', 300]])]
table('BlessOption', [{'Id': i, 'name_idx': n, 'option_list': rw(*s)} for i, n, s in BLESS])
table('BlessScroll', [{'idx': 301, 'name_idx': '축복 주문서', 'grade': 3, 'atlas_name': 'Item', 'icon_name': 'scroll_bless',
                       'item_name': '축복 주문서'}])
bless = []
for etype, _, _, _ in EQUIP_KINDS:
    row = {'itemIdx': 301, 'equip_type': etype}
    for s in range(4):
        row['slot_%d_option_list' % s] = lst([1, 2, 3, 4, 5, 6])
        row['slot_%d_option_ratio' % s] = lst([2000, 2000, 2000, 1500, 1500, 1000])
    bless.append(row)
table('EquipBlessOption', bless)

# The destiny table: 10000 stored random numbers 0..9999 from a fixed-seed xorshift32.
state = 0x2545F491
destiny = []
for pos in range(1, 10001):
    state ^= (state << 13) & 0xFFFFFFFF
    state ^= state >> 17
    state ^= (state << 5) & 0xFFFFFFFF
    destiny.append({'idx': pos, 'value': state % 10000})
table('RatioDestiny', destiny)

# ---- costumes -------------------------------------------------------------------------------------------------
COSTUME_KINDS = [('LOOK_HAIR', 'HAIR', 'hair', '머리'), ('LOOK_CHEST', 'CHEST', 'outfit', '의상'),
                 ('LOOK_CAPE', 'CAPE', 'cape', '망토'), ('LOOK_HEAD', 'HEAD', 'hat', '모자'),
                 ('FACE_UP', 'FACE_UP', 'eyes', '눈')]
costumes = []
for g in range(1, 6):
    for k, (etype, vtype, base, kr) in enumerate(COSTUME_KINDS):
        idx = 20000 + g * 100 + k + 1
        name = 'c_%s_%d' % (base, g)
        visual(name, vtype, SLOTS[vtype])
        costumes.append({'idx': idx, 'equip_type': etype, 'grade': g, 'mixable': 1 if g < 5 else 0,
                         'stat_list': rw(['HP_MAX', 50 * g], ['DEF', 5 * g]), 'skill_idx': 0, 'visual_idx': 0,
                         'sell_gold': 0, 'name_idx': '%s %s' % (GRADE_NAME[g], kr), 'desc_idx': '',
                         'atlas_name': 'CostumeIcon', 'icon_name': 'costume_%d' % idx, 'costume_name': name})
table('Costume', costumes)
table('CostumeMixCost', [{'level': g, 'cost_list': rw(['GOLD', 3000 * g])} for g in range(1, 5)])
cmix = []
for g in range(1, 5):
    nxt = [c for c in costumes if c['grade'] == g + 1]
    for i, c in enumerate(nxt):
        cmix.append({'idx': len(cmix) + 1, 'grade': g, 'reward': rw(['COSTUME', c['idx']]), 'ratio': 2000})
table('CostumeMixReward', cmix)
table('ActorCostume', [{'idx': 1 + n, 'costumes': rw(['HAIR', 'c_hair_%d' % (1 + n % 5)], ['CHEST', 'c_outfit_%d' % (1 + n % 5)])}
                       for n in range(len(NPCS))])
table('VisualCostume', visuals)

# ---- gacha and shop -------------------------------------------------------------------------------------------
table('GachaGroup', [
    {'idx': 1, 'single_gachas': lst([1, 2]), 'multi_gachas': lst([3]), 'gacha_type': 'COSTUME', 'job_type': 'NONE',
     'gacha_order': 1, 'atlas_name': 'Gacha', 'icon_name': 'banner_costume', 'text_anchor': 'BOTTOM',
     'sub_text_anchor': 'NONE', 'limit_level': 1, 'percent_idx': 1},
    {'idx': 2, 'single_gachas': lst([4, 5]), 'multi_gachas': lst([6]), 'gacha_type': 'EQUIPMENT', 'job_type': 'NONE',
     'gacha_order': 1, 'atlas_name': 'Gacha', 'icon_name': 'banner_equipment', 'text_anchor': 'UP_LEFT',
     'sub_text_anchor': 'CENTER_RIGHT', 'limit_level': 5, 'percent_idx': 2},
    {'idx': 3, 'single_gachas': lst([4]), 'multi_gachas': lst([6]), 'gacha_type': 'EQUIPMENT', 'job_type': 'FIGHTER',
     'gacha_order': 2, 'atlas_name': 'Gacha', 'icon_name': 'banner_fighter', 'text_anchor': 'UP',
     'sub_text_anchor': 'CENTER', 'limit_level': 20, 'percent_idx': 2}])
def gacha(idx, costs, repeat, group, desc, sub=''):
    return {'idx': idx, 'cost_list': costs, 'reward_list': '', 'repeat': repeat, 'reward_group_idx': group,
            'daily_free': 0, 'description': desc, 'sub_description': sub}
table('Gacha', [gacha(1, rw(['ITEM', 101, 1]), 1, 1, '의상 1회 뽑기'), gacha(2, rw(['DIAMOND', 100]), 1, 1, '의상 1회 뽑기'),
                gacha(3, rw(['DIAMOND', 1000]), 11, 1, '의상 11회 뽑기'), gacha(4, rw(['ITEM', 111, 1]), 1, 2, '장비 1회 뽑기', '희귀 이상 확률 증가'),
                gacha(5, rw(['DIAMOND', 150]), 1, 2, '장비 1회 뽑기'), gacha(6, rw(['DIAMOND', 1500]), 11, 2, '장비 11회 뽑기')])
grew = []
for c in costumes:
    grew.append({'idx': len(grew) + 1, 'group_idx': 1, 'reward': rw(['COSTUME', c['idx']]), 'ratio': 100})
for e in equipment:
    grew.append({'idx': len(grew) + 1, 'group_idx': 2, 'reward': rw(['EQUIPMENT', e['idx']]), 'ratio': 100})
table('GachaReward', grew)
def pct(idx, g, p):
    row = {'idx': idx}
    for i in range(6):
        row['grade_%d' % (i + 1)] = g[i]
        row['pickup_grade_%d' % (i + 1)] = p[i]
    return row
table('GachaPercent', [pct(1, [600000, 250000, 100000, 37655, 12345, 0], [0, 0, 0, 0, 0, 0]),
                       pct(2, [550000, 280000, 110000, 40000, 14950, 5050], [0, 0, 0, 0, 5000, 0])])
table('Shop', [{'idx': 1, 'type': 'ITEM', 'start_day_count': 0, 'reward': 0},
               {'idx': 2, 'type': 'DIAMOND', 'start_day_count': 0, 'reward': 0},
               {'idx': 3, 'type': 'PACKAGE', 'start_day_count': 7, 'reward': 0}])
def product(idx, shop, cost, reward, limit, stock, stage=0, finish=0, job='NONE', sale=0):
    return {'idx': idx, 'shop_idx': shop, 'cost_list': cost, 'reward_list': reward, 'stock_limit_type': limit,
            'stock': stock, 'stage_idx': stage, 'finish_stage_idx': finish, 'Job_group': job, 'sale_percent': sale}
table('ShopProduct', [
    product(1, 'ITEM', rw(['DIAMOND', 50]), rw(['ITEM', 101, 1]), 'DAY', 5),
    product(2, 'ITEM', rw(['DIAMOND', 80]), rw(['ITEM', 111, 1]), 'DAY', 5),
    product(3, 'ITEM', rw(['GOLD', 20000]), rw(['ITEM', 601, 10]), 'ALWAYS', 0),
    product(4, 'ITEM', rw(['TOKEN', 500002, 300]), rw(['ITEM', 301, 1]), 'WEEK', 3),
    product(5, 'ITEM', rw(['TOKEN', 500001, 1000]), rw(['ITEM', 501, 1]), 'MONTH', 1),
    product(6, 'DIAMOND', rw(['GOLD', 100000]), rw(['DIAMOND', 100]), 'DAY', 1),
    product(7, 'PACKAGE', rw(['DIAMOND', 500]), rw(['ITEM', 201, 5], ['ITEM', 202, 5]), 'ONCE', 1, 10, 20, sale=30),
    product(8, 'CHARACTER', rw(['DIAMOND', 300]), rw(['EQUIPMENT', 103001]), 'ONCE', 1, 0, 0, 'FIGHTER'),
    product(9, 'CHARACTER', rw(['DIAMOND', 300]), rw(['EQUIPMENT', 103002]), 'ONCE', 1, 0, 0, 'HUNTER'),
    product(10, 'CHARACTER', rw(['DIAMOND', 300]), rw(['EQUIPMENT', 103003]), 'ONCE', 1, 0, 0, 'MAGE')])
table('TicketCost', [{'idx': 'CREATE_GUILD', 'cost_list': rw(['DIAMOND', 300])}])

# ---- collections and monster cards ----------------------------------------------------------------------------
groups, sets = [], []
for g in range(1, 6):
    ids = [c['idx'] for c in costumes if c['grade'] == g]
    groups.append({'group': g, 'set_list': lst(ids), 'title': '%s 의상 수집' % GRADE_NAME[g], 'grade': g})
    for count in (2, 4, 5):
        sets.append({'group': g, 'set_count': count, 'stat_list': rw(['ATK', 5 * g * count])})
groups.append({'group': 6, 'set_list': lst([20101, 20201, 20301]), 'title': '머리 모음', 'grade': 1})
sets.append({'group': 6, 'set_count': 3, 'stat_list': rw(['HP_MAX', 100])})
table('CollectionGroup', groups)
table('CollectionSet', sets)
cards = [401, 402, 403, 404]
msets = [{'idx': i + 1, 'set_list': lst([c]), 'set_type': 'SINGLE', 'name_idx': '카드 %d' % c, 'grade': i + 1,
          **{'level_%d_stat_list' % l: rw(['ATK', 5 * l * (i + 1)]) for l in range(1, 6)}} for i, c in enumerate(cards)]
msets.append({'idx': 5, 'set_list': lst(cards), 'set_type': 'MULTIPLE', 'name_idx': '몬스터 도감', 'grade': 4,
              **{'level_%d_stat_list' % l: rw(['HP_MAX', 100 * l], ['DEF', 10 * l]) for l in range(1, 6)}})
table('MonsterCardSet', msets)
table('MonsterCardEnhanceCost', [{'idx': l, 'card_amount': l, 'cost_list': rw(['GOLD', 2000 * l])} for l in range(2, 6)])

# ---- stages, idle field, tower, raid, town --------------------------------------------------------------------
STAGE_COUNT = 32
stages, job_rewards, idle_common, rare_ratio, rare, sel_ratio, sel = [], [], [], [], [], [], []
for s in range(1, STAGE_COUNT + 1):
    m1 = MONSTERS[(s - 1) % len(MONSTERS)]
    m2 = MONSTERS[s % len(MONSTERS)]
    level = s
    boss = rw([BOSSES[(s // 10 - 1) % len(BOSSES)], level + 2]) if s % 10 == 0 else ''
    rush = s % 5 == 0 and s % 10 != 0
    stages.append({'idx': s, 'pre_stage_idx': s - 1, 'reward_list': rw(['GOLD', 500 + 100 * s], ['EXP', 200 + 50 * s]),
                   'bg_name': 'bg_field_%d' % (1 + (s - 1) // 10), 'name': '%d-%d 평원' % (1 + (s - 1) // 10, 1 + (s - 1) % 10),
                   'limit_time_ratio': 1800000, 'stage_type': 'RUSH' if rush else 'SCENARIO',
                   'mosnter_list': rw([m1, level, 1, 300], [m1, level, 1, 400], [m2, level, 2, 300], [m2, level, 3, 500]),
                   'wave_time_ratio': 50000 if rush else 0,
                   'event_monster_list': rw([m2, level, 100000, 400]) if rush else '', 'rush_limit_count': 6 if rush else 0,
                   'monster_count': 20 if rush else 0, 'boss': boss, 'idle_stage_idx': 1 + (s - 1) // 10,
                   'bgm_idx': 3 if boss else 2, 'boss_bgm_idx': 3})
    if s % 10 == 0:
        for j, job in enumerate(JOBS):
            job_rewards.append({'stage_idx': s, 'job': job,
                                'reward_list': rw(['EQUIPMENT', 100000 + min(6, 1 + s // 10) * 1000 + j + 1])})
    idle_common.append({'stage_idx': s, 'reward_list': rw(['GOLD', 10 + 2 * s], ['EXP', 5 + s], ['SKILL_POINT', 1])})
    rare_ratio.append({'stage_idx': s, 'reward_1_ratio': 6000, 'reward_2_ratio': 3000, 'reward_3_ratio': 900, 'reward_4_ratio': 100})
    sel_ratio.append({'stage_idx': s, 'reward_1_ratio': 5000, 'reward_2_ratio': 3000, 'reward_3_ratio': 1500, 'reward_4_ratio': 500})
    g = min(6, 1 + s // 8)
    for j, job in enumerate(JOBS):
        rare.append({'stage_idx': s, 'job': job, 'reward_1_list': rw(['ITEM', 601, 1], ['GOLD', 1000]),
                     'reward_2_list': rw(['ITEM', 601, 3]), 'reward_3_list': rw(['EQUIPMENT', 100000 + g * 1000 + j + 1]),
                     'reward_4_list': rw(['ITEM', 401 + min(3, s // 10), 1])})
    for cat in (1, 2, 3):
        sel.append({'stage_idx': s, 'select_category': cat,
                    'reward_1_list': rw(['GOLD', 500 * cat]), 'reward_2_list': rw(['ITEM', 601, cat]),
                    'reward_3_list': rw(['DIAMOND', cat]), 'reward_4_list': rw(['ITEM', 101, 1], ['ITEM', 111, 1])})
table('Stage', stages)
table('StageJobReward', job_rewards)
table('IdleCommonReward', idle_common)
table('IdleRareRewardRatio', rare_ratio)
table('IdleRareReward', rare)
table('IdleSelectRewardRatio', sel_ratio)
table('IdleSelectReward', sel)
table('IdleRewardPackCost', [{'count': c, 'cost_list': rw(['DIAMOND', 0 if c == 1 else 50 * (c - 1)])} for c in range(1, 11)])
table('IdleStage', [{'idx': i, 'bg_name': 'bg_field_%d' % i, 'name': '사냥터 %d' % i,
                     'mosnter_list': rw([MONSTERS[(2 * i) % 10], 10 * i], [MONSTERS[(2 * i + 1) % 10], 10 * i])}
                    for i in range(1, 5)])
tower = []
for f in range(1, 21):
    m = MONSTERS[(f + 3) % len(MONSTERS)]
    tower.append({'idx': f, 'reward_list': rw(['TOKEN', 500002, 10 * f], ['GOLD', 1000 * f]), 'bg_name': 'bg_tower',
                  'name': '%d층' % f, 'limit_time_ratio': 1200000, 'stage_type': 'RUSH',
                  'mosnter_list': rw([m, 5 + 2 * f, 1, 300], [m, 5 + 2 * f, 1, 500]), 'wave_time_ratio': 40000,
                  'event_monster_list': rw([m, 5 + 2 * f, 60000, 400]), 'rush_limit_count': 5, 'monster_count': 10 + f,
                  'boss': rw([BOSSES[f % 4], 10 + 2 * f]) if f % 5 == 0 else '', 'bgm_idx': 4, 'boss_bgm_idx': 3})
table('InfiniteTower', tower)
table('Raid', [{'idx': r, 'required_level': 10 * r, 'limited_reward_list': rw(['DIAMOND', 50 * r]),
                'reward_list': rw(['GOLD', 10000 * r], ['ITEM', 601, 5 * r]), 'bg_name': 'bg_raid_%d' % r,
                'name': '레이드 %d' % r, 'limit_time_sec': 300, 'stage_type': 'SCENARIO',
                'mosnter_list': rw([BOSSES[r], 20 * r]), 'bgm': 'bgm_raid'} for r in (1, 2)])
table('World', [{'idx': 1, 'constant': 0, 'init_channel_num': 1, 'channel_max': 10, 'player_max': 100, 'type': 'VILLAGE'}])
table('Town', [{'idx': 1, 'bgm_idx': 1}])
BUILDINGS = ['smithy', 'alchemy_lab', 'fortune_tent', 'tailor_shop', 'market', 'goddess_statue']
table('Building', [{'idx': i + 1, 'prefab_name': 'building_' + b} for i, b in enumerate(BUILDINGS)])
table('Npc', [{'idx': a, 'actor_type': role} for a, role, _ in NPCS])
table('TownDetail', [{'Idx': 1, 'TownSize': 4000,
                      'BuildingDatas': rw(*[[i + 1, 300 + 600 * i] for i in range(len(BUILDINGS))]),
                      'NpcDatas': rw(*[[a, 350 + 600 * i] for i, (a, _, _) in enumerate(NPCS[:7])], [3100, 1800])}])

# ---- quests and passes ----------------------------------------------------------------------------------------
mq = []
for seq in range(1, 11):
    mq.append({'group_idx': 1, 'sequence': seq, 'pre_quest_group_idx': 0, 'pre_quest_group_sequence': 0,
               'type': 'STAGE_CLEAR', 'client_decide': 0, 'target_value': 1, 'param_1': 3 * seq, 'param_2': 0,
               'reward_list': rw(['DIAMOND', 10 * seq])})
for seq in range(1, 6):
    mq.append({'group_idx': 2, 'sequence': seq, 'pre_quest_group_idx': 1, 'pre_quest_group_sequence': 2,
               'type': 'PLAYER_LEVEL', 'client_decide': 0, 'target_value': 5 * seq, 'param_1': 0, 'param_2': 0,
               'reward_list': rw(['GOLD', 5000 * seq])})
for seq, (qt, p1) in enumerate([('EQUIP_ENHANCE_TRY', 0), ('GACHA_TRY', 0), ('ITEM_HAVE', 601), ('MIX_EQUIP_TRY', 0)], 1):
    mq.append({'group_idx': 3, 'sequence': seq, 'pre_quest_group_idx': 0, 'pre_quest_group_sequence': 0, 'type': qt,
               'client_decide': 0, 'target_value': 3, 'param_1': p1, 'param_2': 0, 'reward_list': rw(['ITEM', 601, 5])})
table('MainQuest', mq)
DAILY = [('STAGE_TRY', 5, 20), ('ARENA_TRY', 3, 20), ('GACHA_TRY', 1, 20), ('IDLE_REWARD', 1, 20), ('SHOP_BUY', 1, 20)]
table('DailyQuest', [{'idx': i + 1, 'repeat_quest_type': t, 'clear_count': c, 'point': p} for i, (t, c, p) in enumerate(DAILY)])
WEEKLY = [('STAGE_TRY', 50, 30), ('INFINITY_TOWER_TRY', 10, 30), ('EQUIPMENT_ENHACNE', 10, 20), ('EQUIPMENT_MIX', 5, 20)]
table('WeeklyQuest', [{'idx': i + 1, 'repeat_quest_type': t, 'clear_count': c, 'point': p} for i, (t, c, p) in enumerate(WEEKLY)])
table('DailyQuestReward', [{'idx': i, 'point': 20 * i, 'reward_list': rw(['DIAMOND', 10 * i])} for i in range(1, 6)])
table('WeeklyQuestReward', [{'idx': i, 'point': 25 * i, 'reward_list': rw(['DIAMOND', 30 * i], ['ITEM', 111, 1])} for i in range(1, 5)])
table('CommonBattlePass', [{'idx': 1, 'start_week_count': 0, 'end_week_count': 3, 'name_idx': '시즌 1'},
                           {'idx': 2, 'start_week_count': 4, 'end_week_count': 7, 'name_idx': '시즌 2'}])
table('CommonBattlePassReward', [{'battle_pass_idx': p, 'step': s, 'target_point': 100 * s,
                                  'free_reward_list': rw(['GOLD', 2000 * s]), 'pay_reward_list': rw(['DIAMOND', 20 * s])}
                                 for p in (1, 2) for s in range(1, 11)])
# Event passes are numbered apart from the common passes: a player's pass records are keyed by the id alone.
table('EventBattlePass', [{'idx': 101, 'start_date': '2024-01-01 00:00:00', 'end_date': '2099-12-31 23:59:59', 'only_paid': 0,
                           'name_idx': '모험가의 여정', 'atlas_name': 'BattlePass', 'icon_name': 'banner_event_pass',
                           'banner_text': '스테이지를 클리어하고 보상을 받으세요!'}])
EVENT_STEPS = [('STAGE_CLEAR', 1, 5), ('STAGE_CLEAR', 1, 10), ('PLAYER_LEVEL', 10, 0), ('GACHA_TRY', 5, 0),
               ('EQUIP_ENHANCE_TRY', 5, 0), ('STAGE_CLEAR', 1, 20)]
ev = [{'battle_pass_idx': 101, 'step': i + 1, 'quest_type': t, 'target_value': v, 'param_1': p, 'param_2': 0,
       'free_reward_list': rw(['GOLD', 3000]), 'pay_reward_list': rw(['DIAMOND', 50])} for i, (t, v, p) in enumerate(EVENT_STEPS)]
table('EventBattlePassStep', ev)
table('BattlePass', [{'idx': 101, 'start_date': '2024-01-01 00:00:00', 'end_date': '2099-12-31 23:59:59'}])
table('BattlePassStep', [dict(r) for r in ev[:2]])
table('MasteryEnhanceCost', [{'grade': g, 'level': l, 'cost_list': rw(['GOLD', 100 * g * l])} for g in GRADES for l in range(1, 101)])

# ---- arena ----------------------------------------------------------------------------------------------------
table('ArenaBattleCost', [{'idx': 1, 'cost_list': ''}, {'idx': 2, 'cost_list': ''}, {'idx': 3, 'cost_list': rw(['DIAMOND', 20])},
                          {'idx': 4, 'cost_list': rw(['DIAMOND', 40])}, {'idx': 5, 'cost_list': rw(['DIAMOND', 80])}])
RANKS = [1, 2, 3, 11, 51, 101, 1001]
table('ArenaDailyReward', [{'rank': r, 'reward_list': rw(['TOKEN', 500002, max(10, 200 // (i + 1))], ['GOLD', max(1000, 20000 // (i + 1))])}
                           for i, r in enumerate(RANKS)])
table('ArenaSeasonReward', [{'rank': r, 'reward_list': rw(['DIAMOND', max(50, 1000 // (i + 1))])} for i, r in enumerate(RANKS)])

# ---- shell: contents, sounds, chat, guild, tutorials, word filter --------------------------------------------
CONTENTS = [('MAIN_TAB_TOWN', 'NONE', 0, ''), ('MAIN_TAB_EXPLORE', 'NONE', 5, '탐험'), ('MAIN_TAB_STAGE', 'NONE', 0, ''),
            ('MAIN_TAB_CHARACTER', 'NONE', 0, ''), ('MAIN_TAB_CHATTING', 'NONE', 0, ''),
            ('TOWN_EQUIPMENT', 'MAIN_TAB_TOWN', 0, ''), ('TOWN_GACHA', 'MAIN_TAB_TOWN', 3, '뽑기'),
            ('TOWN_POTION', 'MAIN_TAB_TOWN', 4, '연금술'), ('TOWN_COSTUME', 'MAIN_TAB_TOWN', 6, '재단'),
            ('TOWN_MARKET', 'MAIN_TAB_TOWN', 12, '거래소'), ('TOWN_SHOP', 'MAIN_TAB_TOWN', 2, '상점'),
            ('TOWN_COLLECTION', 'MAIN_TAB_TOWN', 8, '수집'), ('EXPLORE_RAID', 'MAIN_TAB_EXPLORE', 20, '레이드'),
            ('EXPLORE_GUILD', 'MAIN_TAB_EXPLORE', 10, '길드'), ('EXPLORE_ARENA', 'MAIN_TAB_EXPLORE', 15, '아레나'),
            ('EXPLORE_TOWER', 'MAIN_TAB_EXPLORE', 10, '무한의 탑'), ('EXPLORE_STORY', 'MAIN_TAB_EXPLORE', 0, ''),
            ('STAGE_BATTLE_START', 'MAIN_TAB_STAGE', 0, ''), ('STAGE_IDLE_REWARD', 'MAIN_TAB_STAGE', 1, '자동 사냥 보상'),
            ('STAGE_IDLE_REWARD_PACK', 'STAGE_IDLE_REWARD', 5, '빠른 전투'),
            ('TOWN_EQUIPMENT_ENHACNE', 'TOWN_EQUIPMENT', 0, ''), ('TOWN_EQUIPMENT_UPGRADE', 'TOWN_EQUIPMENT', 7, '초월'),
            ('TOWN_GATCHA_TAB_COSTUME', 'TOWN_GACHA', 3, ''), ('TOWN_GATCHA_TAB_EQUIPMENT', 'TOWN_GACHA', 3, ''),
            ('QUEST_TAB_DAILY', 'NONE', 2, '일일 퀘스트'), ('QUEST_TAB_WEEKLY', 'NONE', 2, ''), ('QUEST_TAB_MAIN', 'NONE', 0, '')]
rows = []
for key, parent, stage, name in CONTENTS:
    rows.append({'idx': key, 'prev_notification_type': parent, 'clear_stage_idx': stage, 'contents_name': name,
                 'content_available': 'NO' if key == 'TOWN_MARKET' else 'YES',
                 'content_lock_text': '준비중입니다.' if key == 'TOWN_MARKET' else ''})
table('Contents', rows)
table('UiSound', [{'category': c, 'fx_name': 'ui_' + c.lower()} for c in
                  ['Button', 'GatchaOpen', 'GatchaSpeical', 'GatchaNormal', 'QuestComplete', 'AcountLevelUp', 'Alram',
                   'Enhance', 'Mix', 'Reward', 'ClearStage']])
table('Bgm', [{'idx': 1, 'bgm_name': 'bgm_town', 'is_loop': True}, {'idx': 2, 'bgm_name': 'bgm_field', 'is_loop': True},
              {'idx': 3, 'bgm_name': 'bgm_boss', 'is_loop': True}, {'idx': 4, 'bgm_name': 'bgm_tower', 'is_loop': True},
              {'idx': 5, 'bgm_name': 'bgm_victory', 'is_loop': False}])
table('ChatChannel', [{'channel_name': 'kr_1', 'max_user': 500, 'channel_type': 'NATIONAL', 'name_idx': '한국 1'},
                      {'channel_name': 'global_1', 'max_user': 1000, 'channel_type': 'GLOBAL', 'name_idx': '월드'},
                      {'channel_name': 'guild', 'max_user': 50, 'channel_type': 'GUILD', 'name_idx': '길드'},
                      {'channel_name': 'town_1', 'max_user': 100, 'channel_type': 'TOWN', 'name_idx': '마을'}])
table('GuildMark', [{'idx': i, 'atlas_name': 'GuildMark', 'icon_name': 'mark_%02d' % i} for i in range(1, 9)])
table('Tutorial', [{'idx': 1, 'reward_list': rw(['DIAMOND', 50]), 'script_name': 'tutorial_stage', 'stage_idx': 0, 'order': 1, 'window_type': 'STAGE'},
                   {'idx': 2, 'reward_list': rw(['ITEM', 111, 1]), 'script_name': 'tutorial_gacha', 'stage_idx': 3, 'order': 2, 'window_type': 'TOWN_GACHA_EQUIPMENT'},
                   {'idx': 3, 'reward_list': rw(['GOLD', 5000]), 'script_name': 'tutorial_enhance', 'stage_idx': 5, 'order': 3, 'window_type': 'TOWN_EQUIPMENT_ENHANCE'},
                   {'idx': 4, 'reward_list': rw(['GOLD', 3000]), 'script_name': 'tutorial_idle_reward', 'stage_idx': 2, 'order': 0, 'window_type': 'IDLE_REWARD'}])
WORDS = [('abuse', ['idiot', 'stupid', 'moron']), ('kr_abuse', ['바보', '멍청이']), ('spam', ['free diamonds', 'scam', '광고'])]
table('WordFilter', [{'word_group': g, 'attr_fuckyou_idx': i + 1, 'word': w} for g, ws in WORDS for i, w in enumerate(ws)])

# ---- write ----------------------------------------------------------------------------------------------------
os.makedirs(OUT, exist_ok=True)
for name in sorted(T):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', '<rows>']
    for row in T[name]:
        lines.append('  <row>' + ''.join('<%s>%s</%s>' % (k, escape(cell(v)), k) for k, v in row.items()) + '</row>')
    lines.append('</rows>')
    with open(os.path.join(OUT, name + '.xml'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(lines) + '\n')
print('wrote %d tables to %s' % (len(T), OUT))
