#pragma once

#include <string>
#include <vector>

namespace pm {

// The named variables of level state, each with its initial value: code uses the fields, the title
// resets them through this table, and the script runner reads them by name.
class VarTable {
public:
    // Names a field; the value it holds now (its initializer) is the value the title resets it to.
    void add(const std::string& name, int* field);
    void add(const std::string& name, bool* field);
    void resetAll();
    bool has(const std::string& name) const;
    // The value as a number (booleans as 0/1); false when there is no such variable.
    bool read(const std::string& name, double& out, bool& isBool) const;
    bool write(const std::string& name, double value);
    // A variable found once and read many times; reads 0 when there was no such variable.
    class Ref {
    public:
        double value() const { return intField_ ? *intField_ : boolField_ ? (*boolField_ ? 1 : 0) : 0; }
        // False when the name was no variable.
        bool found() const { return intField_ || boolField_; }

    private:
        friend class VarTable;
        const int* intField_ = nullptr;
        const bool* boolField_ = nullptr;
    };
    Ref ref(const std::string& name) const;
    std::vector<std::string> names() const;
    // The name a field was added under, "" for a field the table does not hold.
    std::string nameOf(const int* field) const;

private:
    struct Entry {
        std::string name;
        int* intField = nullptr;
        bool* boolField = nullptr;
        int intInitial = 0;
        bool boolInitial = false;
    };
    std::vector<Entry> entries_;
    const Entry* find(const std::string& name) const;
};

// The two families of variables that belong to the shell rather than to a room.
struct ShellState {
    bool kasInstallitud[11] = {};  // 1..10: the level's slots are armed
    int gotItem[58] = {};          // 1..57: the item was taken

    void registerIn(VarTable& table);
};

}  // namespace pm
