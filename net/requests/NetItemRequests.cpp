// The costume mix's body of twenty serial codes.
#include "net/requests/NetItemRequests.h"

// Flattens the twenty slots into one body with numbered keys, where slot c[i] goes out as
// serialCode(i+1).
void NetMixCostumeMultiple::Send(std::span<const int64_t, SerialCodeCount> c, Callback callback) {
    // Keys count from 1 and the span from 0: c[0] is serialCode1, c[19] is serialCode20. Position
    // decides the pairing, so an empty slot must still be sent as 0.
    SendBody(std::move(callback),
             {{"serialCode1", c[0]},   {"serialCode2", c[1]},   {"serialCode3", c[2]},   {"serialCode4", c[3]},
              {"serialCode5", c[4]},   {"serialCode6", c[5]},   {"serialCode7", c[6]},   {"serialCode8", c[7]},
              {"serialCode9", c[8]},   {"serialCode10", c[9]},  {"serialCode11", c[10]}, {"serialCode12", c[11]},
              {"serialCode13", c[12]}, {"serialCode14", c[13]}, {"serialCode15", c[14]}, {"serialCode16", c[15]},
              {"serialCode17", c[16]}, {"serialCode18", c[17]}, {"serialCode19", c[18]}, {"serialCode20", c[19]}});
}
