/*
 * Keeps the registry of method tables and calls methods by name, checking first the name and then
 * the argument kind before the stored member pointer is invoked.
 */
#include "platform/engine/CallByName.h"

#include <string>

#include "platform/engine/Behaviour.h"

namespace engine {

void MethodTableBuilder::Add(const CallableMethod& method) {
    if (table_.Find(method.name))
        ProgrammingError("the call-by-name table of " + std::string(className_) + " binds '" +
                         std::string(method.name) + "' twice");
    table_.methods.push_back(method);
}

namespace {
std::vector<RegisteredMethodTable>& Registry() {
    // A function-local static, because classes register from static initializers whose order
    // across files is not fixed; the first caller creates the list.
    static std::vector<RegisteredMethodTable> tables;
    return tables;
}
}  // namespace

const std::vector<RegisteredMethodTable>& AllMethodTables() {
    return Registry();
}

bool RegisterMethodTable(std::string_view className, const MethodTable& (*table)()) {
    Registry().push_back({className, table});
    return true;
}

void CallByName(Behaviour& target, std::string_view name, const CallArg& arg) {
    const MethodTable* table = target.methods();
    const CallableMethod* m = table ? table->Find(name) : nullptr;
    if (!m) ProgrammingError("no method named '" + std::string(name) + "' is registered on this behaviour");
    // No conversion is made: an int argument has index 1 and cannot reach a method taking a float,
    // kind 2.
    if (int(arg.index()) != m->argKind)
        ProgrammingError("method '" + std::string(name) + "' was called with the wrong kind of argument");
    m->invoke(target, m->storage, arg);
}

}  // namespace engine
