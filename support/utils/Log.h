#pragma once

#include <sstream>
#include <string>
#include <type_traits>

namespace pm {

// Tagged console lines: the prefix, a tab, then every value followed by one space.
class Log {
public:
    template <class... Values>
    static void traced(const Values&... values) { write("Traced Log:", values...); }
    template <class... Values>
    static void error(const Values&... values) { write("Error Log:", values...); }

    // The text form of one value: booleans as true/false, numbers without trailing zeros.
    template <class T>
    static std::string text(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "true" : "false";
        } else if constexpr (std::is_floating_point_v<T>) {
            std::ostringstream out;
            out.precision(15);
            out << value;
            return out.str();
        } else {
            std::ostringstream out;
            out << value;
            return out.str();
        }
    }

    // A plain console line: the values separated by single spaces, with no prefix.
    template <class... Values>
    static void print(const Values&... values) {
        std::string out;
        // Appended piece by piece: `"literal" + string` trips a false -Wrestrict in GCC 12.
        ((out.empty() ? out : out += ' ', out += text(values)), ...);
        line(out);
    }

    // Writes one already formatted line to the console.
    static void line(const std::string& text);

    template <class... Values>
    static void write(const char* prefix, const Values&... values) {
        std::string out = std::string(prefix) + "\t";
        ((out += text(values) + " "), ...);
        line(out);
    }
};

}  // namespace pm
