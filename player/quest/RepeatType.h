// REPEAT_TYPE and IReceivableQuest: the two repeat quest kinds and the windows told about their resets.
#pragma once

#include <cstdint>

/// The repeat quest kinds.
enum class REPEAT_TYPE : int32_t { Weekly = 0, Daily = 1, MAX = 2 };

/// An open quest window that refreshes when its kind resets.
class IReceivableQuest {
public:
    virtual ~IReceivableQuest() = default;
    virtual void OnRefeshQuest(REPEAT_TYPE type) = 0;
};
