// The two commands that write a file, side by side: the Save command and the save of the
// records table at a win. Both keep the former file whole whenever the new one cannot be
// written whole, and both say so.
#include "MainWindow.h"
#include "SavedGame.h"
#include "support/FileSizeLimit.h"
#include "support/RecordsFiles.h"
#include "support/SavedGameBytes.h"
#include "support/Unprivileged.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace qx::app {
namespace {

using test::Bytes;
using test::FileOf;
using test::LinesOf;
using test::Record;
using test::Ties;

const QString CreateFailed = QStringLiteral("Не удалось создать файл");
const QString SaveTitle = QStringLiteral("Сохранение игры");

enum class Saver { Game, Records };

enum class Obstacle {
    CutWrite,      // every byte past the 20th fails, as on a full disk
    ReadOnlyFile,  // the former file may not be written
    ReadOnlyFolder // the former file may be written, but nothing new made beside it
};

enum class Outcome {
    Reported,        // «Не удалось создать файл», the former file as it was
    Saved,           // the new file in place, no message
    RefusedInDialog, // the save dialog says no and stays open; nothing is written
};

struct SaveCase {
    const char* name;
    Saver saver;
    Obstacle obstacle;
    Outcome outcome;

    friend void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }
};

// Takes write permission away from a file or a folder for its lifetime.
class WriteProtection {
public:
    explicit WriteProtection(QString path)
        : FPath(std::move(path)), FPermissions(QFile::permissions(FPath)) {
        QFile::setPermissions(FPath,
                              FPermissions & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                               QFileDevice::WriteGroup | QFileDevice::WriteOther));
    }
    ~WriteProtection() { QFile::setPermissions(FPath, FPermissions); }
    WriteProtection(const WriteProtection&) = delete;
    WriteProtection& operator=(const WriteProtection&) = delete;

private:
    QString FPath;
    QFileDevice::Permissions FPermissions;
};

// Whether the write protection binds this process (permission bits do not stop the
// superuser).
bool PermissionsBind(const QString& folder, Obstacle obstacle, const QString& target) {
    if (obstacle == Obstacle::ReadOnlyFile) {
        QFile probe(target);
        return !probe.open(QIODevice::WriteOnly | QIODevice::Append);
    }
    QFile probe(folder + QStringLiteral("/probe"));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        return false;
    }
    return true;
}

// Every case starts from a former file in a fresh current folder: a saved 3 by 3 game, or a
// records table of four results.
class BothSavers : public test::WindowTest, public ::testing::WithParamInterface<SaveCase> {
protected:
    QString TargetName() const {
        return GetParam().saver == Saver::Game ? QStringLiteral("g.qx")
                                               : QString::fromLatin1(RecordsFileName);
    }
    QString Target() const { return folder.Path() + QLatin1Char('/') + TargetName(); }

    static Bytes Former(Saver saver) {
        return saver == Saver::Game ? test::File(4, {3, 3, 8, 1, 2, 3, 4, 0, 5, 7, 8, 6})
                                    : FileOf(Ties);
    }

    // The records table after a win in 5 moves.
    static std::vector<Record> TiesAfterAWin() {
        std::vector<Record> records{{QStringLiteral("Аноним"), 5}};
        records.insert(records.end(), Ties.begin(), Ties.end());
        return records;
    }

    void Save() {
        if (GetParam().saver == Saver::Game) {
            modal.Enqueue([this](QDialog& dialog) { return PressSave(dialog); });
            window.OnSaveGameMenuIDClick();
        } else {
            WinWith(5);
        }
    }

    // Picks the target in the save dialog and presses Save as a user would, saying yes to the
    // question whether to replace the file; a dialog that stays open is then cancelled.
    int PressSave(QDialog& shown) {
        auto* dialog = qobject_cast<QFileDialog*>(&shown);
        if (dialog == nullptr) {
            ADD_FAILURE() << "expected the save dialog";
            return QDialog::Rejected;
        }
        dialog->setDirectory(folder.Path());
        dialog->selectFile(TargetName());
        dialog->show();
        QTimer answerQuestion;
        answerQuestion.setInterval(0);
        QObject::connect(&answerQuestion, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                questions << box->text();
                box->button(QMessageBox::Yes)->click();
            }
        });
        answerQuestion.start();
        shown.accept(); // the Save button
        answerQuestion.stop();
        stayedOpen = dialog->isVisible();
        if (stayedOpen) {
            dialog->reject();
        }
        return dialog->result();
    }

    // Saves over the former file with the case's obstacle in the way, and checks what the user
    // was shown and what the folder holds.
    void SaveAndCheck();

    test::FreshCurrentFolder folder;
    QStringList questions; // asked by the save dialog itself
    bool stayedOpen = false;
};

void BothSavers::SaveAndCheck() {
    const SaveCase& c = GetParam();
    test::WriteFileBytes(Target(), Former(c.saver));
    test::LayGoalWithEmptyAt(window, 2, 2);
    const Bytes game = EncodeSavedGame(window.GameBoard());

    if (c.obstacle == Obstacle::CutWrite) {
#if defined(Q_OS_UNIX)
        test::FileSizeLimit limit(20);
        ASSERT_TRUE(limit.applied);
        Save();
#else
        GTEST_SKIP() << "no file size limit on this system";
#endif
    } else {
        const WriteProtection protection(c.obstacle == Obstacle::ReadOnlyFile ? Target()
                                                                              : folder.Path());
        if (!PermissionsBind(folder.Path(), c.obstacle, Target())) {
            GTEST_SKIP() << "running with permissions that ignore write protection";
        }
        Save();
    }

    std::vector<FakeModalRunner::Shown> expected;
    if (c.saver == Saver::Game) {
        expected.push_back({QStringLiteral("qx::app::TGameFileDialog"), SaveTitle});
    } else {
        expected.push_back(test::NamePrompt());
    }
    if (c.outcome == Outcome::Reported) {
        expected.push_back(test::ErrorBox(CreateFailed));
    }
    if (c.outcome == Outcome::RefusedInDialog) {
        expected.push_back({QStringLiteral("QMessageBox"), SaveTitle,
                            QStringLiteral("В файл «g.qx» нельзя записать.\n"
                                           "Выберите другое имя файла.")});
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(questions.isEmpty()) << "refused before the question whether to replace it";
    }
    if (c.saver == Saver::Game && c.outcome == Outcome::Reported) {
        EXPECT_EQ(questions.size(), 1) << "the user confirmed replacing the file";
    }
    if (c.saver == Saver::Records) {
        expected.push_back(test::RecordsList());
    }
    modal.ExpectShown(expected);

    const Bytes fresh = c.saver == Saver::Game ? game : FileOf(TiesAfterAWin());
    const bool saved = c.outcome == Outcome::Saved;
    EXPECT_EQ(test::ReadFileBytes(Target()), saved ? fresh : Former(c.saver));
    if (c.saver == Saver::Records) {
        // The records list shows what the file holds.
        EXPECT_EQ(modal.RecordsLists(),
                  QList<QStringList>{LinesOf(saved ? TiesAfterAWin() : Ties)});
    }
    EXPECT_EQ(folder.Entries(), QStringList{TargetName()}) << "no file is left behind";
}

TEST_P(BothSavers, KeepTheFormerFileUnlessTheNewOneIsWrittenWhole) {
    if (GetParam().obstacle == Obstacle::CutWrite) {
        SaveAndCheck();
    } else {
        // Write protection does not stop the superuser: as the superuser, these cases are run
        // by an unprivileged account.
        test::RunUnprivileged({folder.Path().toStdString()}, [this] { SaveAndCheck(); });
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BothSavers,
    ::testing::Values(
        SaveCase{"GameCutWrite", Saver::Game, Obstacle::CutWrite, Outcome::Reported},
        SaveCase{"RecordsCutWrite", Saver::Records, Obstacle::CutWrite, Outcome::Reported},
        SaveCase{"GameReadOnlyFile", Saver::Game, Obstacle::ReadOnlyFile, Outcome::RefusedInDialog},
        SaveCase{"RecordsReadOnlyFile", Saver::Records, Obstacle::ReadOnlyFile, Outcome::Reported},
        SaveCase{"GameInReadOnlyFolder", Saver::Game, Obstacle::ReadOnlyFolder,
                 Outcome::RefusedInDialog},
        SaveCase{"RecordsInReadOnlyFolder", Saver::Records, Obstacle::ReadOnlyFolder,
                 Outcome::Saved}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace qx::app
