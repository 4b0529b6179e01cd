#pragma once
// What level data can name of a script kind: its authored fields and its callable methods,
// in declaration order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Reflection.hpp"

namespace support {
/// Fails the test unless `kindName` is registered with exactly these fields and methods.
inline void expectKindShape(const std::string& kindName, const std::vector<std::string>& fields,
                            const std::vector<std::string>& methods) {
    const ScriptKind* kind = ScriptKinds::find(kindName);
    ASSERT_NE(kind, nullptr) << kindName;
    std::vector<std::string> declaredFields;
    for (const FieldInfo& f : kind->fields) declaredFields.push_back(f.name);
    EXPECT_EQ(declaredFields, fields) << kindName;
    std::vector<std::string> declaredMethods;
    for (const MethodInfo& m : kind->methods) declaredMethods.push_back(m.name);
    EXPECT_EQ(declaredMethods, methods) << kindName;
}
}  // namespace support
