#include "platform/engine/CallByName.h"

#include <string>

#include "platform/engine/Behaviour.h"

namespace engine {

namespace detail {
std::vector<std::string_view> SplitNames(std::string_view list) {
    std::vector<std::string_view> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string_view::npos) comma = list.size();
        std::string_view name = list.substr(start, comma - start);
        while (!name.empty() && (name.front() == ' ' || name.front() == '\n' || name.front() == '\t')) name.remove_prefix(1);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\n' || name.back() == '\t')) name.remove_suffix(1);
        if (!name.empty()) names.push_back(name);
        start = comma + 1;
    }
    return names;
}
}  // namespace detail

void CallByName(Behaviour& target, std::string_view name, const CallArg& arg) {
    const MethodTable* table = target.Methods();
    const CallableMethod* m = table ? table->Find(name) : nullptr;
    if (!m) ProgrammingError("no method named '" + std::string(name) + "' is registered on this behaviour");
    if (int(arg.index()) != m->argKind)
        ProgrammingError("method '" + std::string(name) + "' was called with the wrong kind of argument");
    m->invoke(target, m->storage, arg);
}

}  // namespace engine
