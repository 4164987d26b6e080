#include <string>
#include <vector>

#include "outside_input.h"
#include "programs/headless/ScriptRunner.h"

namespace pm::fuzz {

bool splitScriptInput(std::string_view bytes) {
    std::vector<std::string> words;
    // Every quote opens or closes one, so a line is refused exactly when it holds an odd number.
    size_t quotes = 0;
    for (char c : bytes) quotes += c == '"';
    if (!ScriptRunner::splitWords(std::string(bytes), words)) return quotes % 2 == 1;
    if (quotes % 2 == 1) return false;
    std::string again;
    for (const std::string& word : words) {
        // Quotes only group; a word that kept one would be split differently the second time.
        if (word.find('"') != std::string::npos) return false;
        again += (again.empty() ? "\"" : " \"") + word + "\"";
    }
    std::vector<std::string> back;
    return ScriptRunner::splitWords(again, back) && back == words;
}

}  // namespace pm::fuzz
