#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

// What a game session needs of the window it runs in. Every text is UTF-8; a front end shows
// it through its toolkit's Unicode interface. The calls that show something return only when
// the user has closed it (they are modal), so the session goes on in the order it called them.
class GameFrontEnd {
public:
    enum class GameFileChoice { Save, Load };

    virtual ~GameFrontEnd() = default;

    // A message box with one OK button, no icon and no owner window.
    virtual void ShowMessage(std::string_view text, std::string_view caption) = 0;

    // The name prompt, `prompt` above an edit box that starts with «Аноним»: the text of the edit
    // box when the prompt closes, however it was closed (at most 50 characters, all of which
    // Windows-1251 holds). The session makes an empty answer «Аноним».
    virtual std::string AskName(std::string_view prompt) = 0;

    // The records dialog listing `lines`, best result first.
    virtual void ShowRecords(const std::vector<std::string>& lines) = 0;

    // The save or load file dialog: the confirmed file, or nothing when it was cancelled.
    virtual std::optional<std::filesystem::path> ChooseGameFile(GameFileChoice choice) = 0;

    // Repaints the whole board at once, before it returns.
    virtual void Repaint() = 0;

    // The move counter changed: the menu bar shows `moves` from now on.
    virtual void ShowMoves(int moves) = 0;
};

} // namespace qx
