// The console's view of Modules: every field by its exact name as text (get NAME, set NAME
// VALUE), every operation without arguments (call NAME), and snapshots of the whole state.
//
//   ints in decimal, floats in shortest round-trip form, bools true/false, strings as they
//   are, lists joined by ";", pairs "x;y", colours "r;g;b;a", enums by name ("play");
//   scene references and resources read as the object's (or resource's) name or "absent",
//   and cannot be set.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// False for an unknown name, with the reason in `out`.
bool GetModulesField(std::string_view name, std::string& out);
// A value that does not parse, or a field that cannot be set, changes nothing; false with
// the reason in `error`.
bool SetModulesField(std::string_view name, std::string_view value, std::string& error);
// Runs the operation; `out` is its result ("true", a number, an object name) or "ok". False
// for an unknown name, with the reason in `out`.
bool CallModulesOperation(std::string_view name, std::string& out);

std::vector<std::string_view> ModulesFieldNames();
std::vector<std::string_view> ModulesOperationNames();

// Every Modules field as it was when taken (scene references included), to put back later.
class ModulesSnapshot {
public:
    void Restore() const;

private:
    friend ModulesSnapshot TakeModulesSnapshot();
    std::vector<std::function<void()>> restorers;
};

ModulesSnapshot TakeModulesSnapshot();
// Back to the values the program started with.
void ResetModulesToInitialValues();
