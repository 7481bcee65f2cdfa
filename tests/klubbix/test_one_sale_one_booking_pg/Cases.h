#pragma once
// The classes of cases of test_one_sale_one_booking_pg: each file of this
// folder holds one class and registers it with ONE_SALE_CASES(Class), so
// that the program runs every class on each engine in turn.

#include "tests/support/BothEngines.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace one_sale {

using CaseRun = int (*)(int, char **);

inline std::vector<std::pair<std::string, CaseRun>> &Cases()
{
    static std::vector<std::pair<std::string, CaseRun>> cases;
    return cases;
}

struct RegisterCases
{
    RegisterCases(const char *name, CaseRun run) { Cases().emplace_back(name, run); }
};

} // namespace one_sale

#define ONE_SALE_CASES(TestObject)                                                                           \
    static const one_sale::RegisterCases registered##TestObject(#TestObject, &ExecOnEachEngine<TestObject>)
