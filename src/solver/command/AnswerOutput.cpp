#include "command/AnswerOutput.h"

#include "command/PrintableName.h"
#include "command/Texts.h"

namespace qx::solver {

std::string AnswerLines(const std::string& file, const Answer& answer) {
    std::string text = PrintableName(file) + ": " + texts::AnswerHeadline(answer) + "\n";
    for (std::size_t i = 0; i < answer.Tiles.size(); ++i) {
        if (i != 0) {
            text += ' ';
        }
        text += std::to_string(answer.Tiles[i]);
    }
    text += "\n";
    return text;
}

} // namespace qx::solver
