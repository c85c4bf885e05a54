// ConditionChecker: the waiting condition of the named task runner, a wrapped callback.
#pragma once

#include <functional>
#include <utility>

class ConditionChecker {
public:
    using Condition = std::function<bool()>;
    explicit ConditionChecker(Condition condition) : _condition(std::move(condition)) {}
    /// The callback's answer; false without a callback.
    bool IsCondition() const { return _condition ? _condition() : false; }

private:
    Condition _condition;
};
