/*
 * Ties names to int and bool fields owned elsewhere, remembering the value each held when added.
 * Reads, writes and resets go through the stored pointers, so the fields must outlive the table
 * and not move. A name has to be added before it is looked up.
 */
#include "game/engine/LevelState.h"

namespace pm {

void VarTable::add(const std::string& name, int* field) { entries_.push_back({name, field, nullptr, *field, false}); }

void VarTable::add(const std::string& name, bool* field) { entries_.push_back({name, nullptr, field, 0, *field}); }

void VarTable::resetAll() {
    for (Entry& e : entries_) {
        if (e.intField) *e.intField = e.intInitial;
        if (e.boolField) *e.boolField = e.boolInitial;
    }
}

// Where a name was added twice the first entry answers, though resetAll restores both fields.
const VarTable::Entry* VarTable::find(const std::string& name) const {
    for (const Entry& e : entries_) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

// Ref copies the field's address, not the entry's, so it stays valid when later adds grow
// entries_.
VarTable::Ref VarTable::ref(const std::string& name) const {
    Ref r;
    if (const Entry* e = find(name)) {
        r.intField_ = e->intField;
        r.boolField_ = e->boolField;
    }
    return r;
}

bool VarTable::has(const std::string& name) const { return find(name) != nullptr; }

bool VarTable::read(const std::string& name, double& out, bool& isBool) const {
    const Entry* e = find(name);
    if (!e) return false;
    isBool = e->boolField != nullptr;
    out = isBool ? (*e->boolField ? 1 : 0) : *e->intField;
    return true;
}

bool VarTable::write(const std::string& name, double value) {
    const Entry* e = find(name);
    if (!e) return false;
    if (e->boolField) *e->boolField = value != 0;
    // The fraction is dropped: 2.9 stores 2.
    if (e->intField) *e->intField = static_cast<int>(value);
    return true;
}

std::vector<std::string> VarTable::names() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_) out.push_back(e.name);
    return out;
}

std::string VarTable::nameOf(const int* field) const {
    for (const Entry& e : entries_) {
        // Bool entries have a null intField, which a null argument would otherwise match.
        if (field && e.intField == field) return e.name;
    }
    return "";
}

void ShellState::registerIn(VarTable& table) {
    for (int level = 1; level <= 10; ++level) {
        table.add("kasInstallitud" + std::to_string(level), &kasInstallitud[level]);
    }
    for (int item = 1; item <= 57; ++item) table.add("gotItem" + std::to_string(item), &gotItem[item]);
}

}  // namespace pm
