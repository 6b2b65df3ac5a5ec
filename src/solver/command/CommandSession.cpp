#include "command/CommandSession.h"

#include "command/Texts.h"

#include <exception>

namespace qx::solver {

OutputStyle CommandSession::Style() const {
    OutputStyle style;
    style.Notation = Line.Notation;
    style.Show = Line.Show;
    style.Json = Line.Json;
    style.Width = OutputColumns ? static_cast<std::size_t>(*OutputColumns) : 0;
    return style;
}

void CommandSession::BuildForLater() const {
    try {
        for (const TableSet& set : LeaveTablesForLater(Tables, Later, Cache, Line.Threads)) {
            Out.Note(texts::BuildingInBackground(set.Board, set.Which));
        }
    } catch (const std::exception& error) {
        Out.Message(texts::CannotBuildForLater(error));
    }
}

void CommandSession::HintBeforeReading(const CommandLine::Input& input) const {
    if (InputTerminal && !input.Typed && input.Text == "-") {
        Out.Message(texts::TypeOnTerminal(Line.AsText));
    }
}

} // namespace qx::solver
