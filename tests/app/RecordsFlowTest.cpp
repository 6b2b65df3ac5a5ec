#include "Cp1251.h"
#include "FakeModalRunner.h"
#include "GetN.h"
#include "MainWindow.h"
#include "RecDialog.h"
#include "Records.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <vector>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif

// Readable failure messages for texts and lists of texts.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace qx::app {
namespace {

const QString OpenFailed = QStringLiteral("Не удалось открыть файл");
const QString CreateFailed = QStringLiteral("Не удалось создать файл");
const QString ErrorCaption = QStringLiteral("Ошибка");
const QString MessageBox = QStringLiteral("QMessageBox");
const QString NameDialog = QStringLiteral("qx::app::TGetNameDlg");
const QString RecordsDialog = QStringLiteral("qx::app::TRecordsDialog");
const QString NameTitle = QStringLiteral("Введите своё имя");
const QString RecordsTitle = QStringLiteral("Рекорды");

using Shown = FakeModalRunner::Shown;

Shown Error(const QString& text) {
    return {MessageBox, ErrorCaption, text, 0};
}
Shown NamePrompt() {
    return {NameDialog, NameTitle, {}, 0};
}
Shown RecordsList() {
    return {RecordsDialog, RecordsTitle, {}, 0};
}

struct Record {
    QString name;
    std::int32_t moves;
};

QByteArray FileOf(const std::vector<Record>& records) {
    std::vector<TRecordEntry> entries;
    for (const Record& record : records) {
        entries.push_back(MakeRecordEntry(*Utf8ToCp1251(record.name.toStdString()), record.moves));
    }
    const std::vector<std::uint8_t> bytes = EncodeRecords(entries);
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

std::vector<Record> RecordsOf(const QByteArray& file) {
    std::vector<Record> records;
    for (const TRecordEntry& entry :
         DecodeRecords(std::span(reinterpret_cast<const std::uint8_t*>(file.constData()),
                                 static_cast<std::size_t>(file.size())))) {
        records.push_back({QString::fromStdString(Cp1251ToUtf8(RecordName(entry))), entry.Moves});
    }
    return records;
}

QStringList LinesOf(const std::vector<Record>& records) {
    QStringList lines;
    for (const Record& record : records) {
        lines << QStringLiteral("%1 - %2").arg(record.name).arg(record.moves);
    }
    return lines;
}

std::vector<Record> Ranked(int count, int step) {
    std::vector<Record> records;
    for (int i = 0; i < count; ++i) {
        records.push_back({QStringLiteral("r%1").arg(i), step * (i + 1)});
    }
    return records;
}

// Every test runs in a fresh empty current directory, with a stand-in user who answers each
// dialog: the name prompt as `nameAction` says, the others with OK.
class RecordsFlowTest : public ::testing::Test {
protected:
    RecordsFlowTest() : previousDirectory(QDir::currentPath()) {
        EXPECT_TRUE(directory.isValid());
        EXPECT_TRUE(QDir::setCurrent(directory.path()));
        window.SetClock([] { return std::int64_t{1765790000}; });
        window.NewGame();
        for (int i = 0; i < 10; ++i) {
            modal.Enqueue([this](QDialog& dialog) { return Answer(dialog); });
        }
    }
    ~RecordsFlowTest() override { QDir::setCurrent(previousDirectory); }

    int Answer(QDialog& dialog) {
        if (auto* prompt = qobject_cast<TGetNameDlg*>(&dialog)) {
            prompts << prompt->Promt->text();
            if (typedName) {
                prompt->UserName->setText(*typedName);
            }
            if (closeByBox) {
                dialog.show();
                dialog.close();
                return dialog.result();
            }
            return QDialog::Accepted;
        }
        if (auto* records = qobject_cast<TRecordsDialog*>(&dialog)) {
            QStringList lines;
            for (int i = 0; i < records->RecsListBox->count(); ++i) {
                lines << records->RecsListBox->item(i)->text();
            }
            lists << lines;
        }
        return QDialog::Accepted;
    }

    // Lays the board one move from the goal, with `moves` - 1 moves made, and makes the move.
    void WinWith(int moves) {
        ArrangeGoalThenMoveEmptyUp();
        window.SetMoves(moves - 1);
        QTest::mouseClick(window.ClientArea(), Qt::LeftButton, {}, QPoint(175, 175));
    }

    void ArrangeGoalThenMoveEmptyUp() {
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                window.SetCell(row, col, row * 4 + col + 1);
            }
        }
        window.SetCell(3, 3, 12);
        window.SetCell(2, 3, 0);
        window.SetEmptyX(3);
        window.SetEmptyY(2);
    }

    static QByteArray ReadFile() {
        QFile file(QString::fromLatin1(RecordsFileName));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    static void WriteFile(const QByteArray& bytes) {
        QFile file(QString::fromLatin1(RecordsFileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    void ExpectShown(const std::vector<Shown>& expected) const {
        ASSERT_EQ(modal.shown.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(modal.shown[i].className, expected[i].className) << i;
            EXPECT_EQ(modal.shown[i].title, expected[i].title) << i;
            EXPECT_EQ(modal.shown[i].text, expected[i].text) << i;
        }
    }

    void ExpectNewGame() const {
        EXPECT_EQ(window.Moves(), 0);
        EXPECT_EQ(window.findChild<QAction*>(QStringLiteral("CounterMenuID"))->text(),
                  QStringLiteral("0"));
        EXPECT_FALSE(window.IsSolved());
    }

    QString previousDirectory;
    QTemporaryDir directory;
    FakeModalRunner modal;
    TMainWindow window;
    std::optional<QString> typedName;
    bool closeByBox = false;
    QStringList prompts;
    QList<QStringList> lists;
};

TEST_F(RecordsFlowTest, FirstWinWithoutAFileCreatesItWithTheOneResult) {
    WinWith(87);

    ExpectShown({Error(OpenFailed), NamePrompt(), RecordsList()});
    EXPECT_EQ(prompts, QStringList{QStringLiteral("Поздравляем! Вы победили, затратив 87 ходов")});
    EXPECT_EQ(lists, QList<QStringList>{{QStringLiteral("Аноним - 87")}});
    EXPECT_EQ(ReadFile(), FileOf({{QStringLiteral("Аноним"), 87}}));
    ExpectNewGame();
}

TEST_F(RecordsFlowTest, AMoveThatDoesNotSolveTouchesNoFile) {
    ArrangeGoalThenMoveEmptyUp();
    QTest::mouseClick(window.ClientArea(), Qt::LeftButton, {}, QPoint(125, 125)); // away
    EXPECT_EQ(window.Moves(), 1);
    EXPECT_TRUE(modal.shown.empty());
    EXPECT_TRUE(QDir::current().isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

struct NameCase {
    const char* name;
    std::optional<QString> typed; // nothing: the edit box is left as it opened
    bool closeByBox;
    QString stored;

    friend void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }
};

class RecordsFlowName : public RecordsFlowTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(RecordsFlowName, IsStoredAsTheBoxHoldsItWhenTheDialogCloses) {
    typedName = GetParam().typed;
    closeByBox = GetParam().closeByBox;
    WinWith(42);

    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(prompts[0], QStringLiteral("Поздравляем! Вы победили, затратив 42 хода"));
    const QString line = GetParam().stored + QStringLiteral(" - 42");
    EXPECT_EQ(lists, QList<QStringList>{{line}});
    const std::vector<Record> saved = RecordsOf(ReadFile());
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(saved[0].name, GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RecordsFlowName,
    ::testing::Values(
        NameCase{"Untouched", std::nullopt, false, QStringLiteral("Аноним")},
        NameCase{"Cleared", QString(), false, QStringLiteral("Аноним")},
        NameCase{"Blanks", QStringLiteral("   "), false, QStringLiteral("   ")},
        NameCase{"Cyrillic", QStringLiteral("Вася Ёлкин №1"), false,
                 QStringLiteral("Вася Ёлкин №1")},
        NameCase{"PercentSigns", QStringLiteral("%1%2"), false, QStringLiteral("%1%2")},
        NameCase{"FiftyCharacters", QString(50, QChar(0x044F)), false, QString(50, QChar(0x044F))},
        NameCase{"CloseBoxUntouched", std::nullopt, true, QStringLiteral("Аноним")},
        NameCase{"CloseBoxTyped", QStringLiteral("Петя"), true, QStringLiteral("Петя")}),
    [](const auto& param) { return std::string(param.param.name); });

struct RankCase {
    const char* name;
    std::vector<Record> before;
    std::int32_t moves;
    std::vector<Record> after; // empty: the result does not enter
    QString word;

    friend void PrintTo(const RankCase& c, std::ostream* out) { *out << c.name; }
};

class RecordsFlowRank : public RecordsFlowTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(RecordsFlowRank, TheResultEntersAtItsPlaceOrOnlyWins) {
    const RankCase& c = GetParam();
    const QByteArray before = FileOf(c.before);
    WriteFile(before);
    WinWith(c.moves);

    const QString text =
        QStringLiteral("Поздравляем! Вы победили, затратив %1 %2").arg(c.moves).arg(c.word);
    if (c.after.empty()) {
        ExpectShown({{MessageBox, QStringLiteral("Победа"), text, 0}});
        EXPECT_EQ(ReadFile(), before);
    } else {
        ExpectShown({NamePrompt(), RecordsList()});
        EXPECT_EQ(prompts, QStringList{text});
        EXPECT_EQ(lists, QList<QStringList>{LinesOf(c.after)});
        EXPECT_EQ(ReadFile(), FileOf(c.after));
    }
    ExpectNewGame();
}

std::vector<Record> FullWithNinetyNine() {
    std::vector<Record> records = Ranked(9, 10);
    records.push_back({QStringLiteral("Аноним"), 99});
    return records;
}

const std::vector<Record> Ties{{QStringLiteral("a"), 10},
                               {QStringLiteral("b"), 20},
                               {QStringLiteral("c"), 20},
                               {QStringLiteral("d"), 30}};

INSTANTIATE_TEST_SUITE_P(
    Table, RecordsFlowRank,
    ::testing::Values(
        RankCase{"EqualCountGoesAfterTheEarlierOnes",
                 Ties,
                 20,
                 {Ties[0], Ties[1], Ties[2], {QStringLiteral("Аноним"), 20}, Ties[3]},
                 QStringLiteral("ходов")},
        RankCase{"BestGoesFirst",
                 Ties,
                 5,
                 {{QStringLiteral("Аноним"), 5}, Ties[0], Ties[1], Ties[2], Ties[3]},
                 QStringLiteral("ходов")},
        RankCase{"EmptyFileTakesAnyResult",
                 {},
                 1001,
                 {{QStringLiteral("Аноним"), 1001}},
                 QStringLiteral("ход")},
        RankCase{
            "FullTableTenthCountDoesNotEnter", Ranked(10, 10), 100, {}, QStringLiteral("ходов")},
        RankCase{"FullTableOneLessPushesTheTenthOut", Ranked(10, 10), 99, FullWithNinetyNine(),
                 QStringLiteral("ходов")}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(RecordsFlowTest, RatingsWithoutAFileReportsThenShowsAnEmptyList) {
    window.findChild<QAction*>(QStringLiteral("RatingsMenuID"))->trigger();
    ExpectShown({Error(OpenFailed), RecordsList()});
    EXPECT_EQ(lists, QList<QStringList>{QStringList{}});
    EXPECT_FALSE(QFileInfo::exists(QString::fromLatin1(RecordsFileName)));
}

TEST_F(RecordsFlowTest, RatingsListsTheFirstTenEachTimeAfresh) {
    WriteFile(FileOf(Ranked(12, 7)));
    window.RatingsMenuIDClick();
    window.RatingsMenuIDClick();
    ExpectShown({RecordsList(), RecordsList()});
    const QStringList ten = LinesOf(Ranked(10, 7));
    EXPECT_EQ(lists, (QList<QStringList>{ten, ten}));
    EXPECT_EQ(window.Records().size(), 10U);
}

TEST_F(RecordsFlowTest, DamagedFileLoadsItsWholeEntriesAndTheNextSaveIsClean) {
    const std::vector<Record> good{{QStringLiteral("a"), 10}, {QStringLiteral("b"), 20}};
    // A name that runs past the field, then far more bytes than the program ever writes.
    WriteFile(FileOf(good) + QByteArray(1200, 'x'));
    window.RatingsMenuIDClick();
    EXPECT_EQ(lists, QList<QStringList>{LinesOf(good)});

    WinWith(15);
    EXPECT_EQ(ReadFile(), FileOf({good[0], {QStringLiteral("Аноним"), 15}, good[1]}));
}

TEST_F(RecordsFlowTest, FailedReloadAtAWinRanksAgainstTheEntriesInMemory) {
    const std::vector<Record> earlier{
        {QStringLiteral("a"), 10}, {QStringLiteral("b"), 20}, {QStringLiteral("c"), 30}};
    WriteFile(FileOf(earlier));
    window.RatingsMenuIDClick();
    ASSERT_TRUE(QFile::remove(QString::fromLatin1(RecordsFileName)));

    EXPECT_EQ(window.LoadRecords(), 0);
    EXPECT_EQ(window.Records().size(), 3U) << "a failed load keeps the table";
    WinWith(25);

    ExpectShown({RecordsList(), Error(OpenFailed), Error(OpenFailed), NamePrompt(), RecordsList()});
    const std::vector<Record> expected{
        earlier[0], earlier[1], {QStringLiteral("Аноним"), 25}, earlier[2]};
    EXPECT_EQ(ReadFile(), FileOf(expected));
    EXPECT_EQ(lists.back(), LinesOf(expected));
}

TEST_F(RecordsFlowTest, SaveThatCannotCreateTheFileReportsIt) {
    // A directory where the file should be: it can be neither read nor replaced.
    ASSERT_TRUE(QDir::current().mkdir(QString::fromLatin1(RecordsFileName)));
    WinWith(30);

    ExpectShown(
        {Error(OpenFailed), NamePrompt(), Error(CreateFailed), Error(OpenFailed), RecordsList()});
    EXPECT_EQ(lists, QList<QStringList>{QStringList{}});
    EXPECT_TRUE(QFileInfo(QString::fromLatin1(RecordsFileName)).isDir());
    ASSERT_EQ(window.Records().size(), 1U) << "the result stays in memory";
    EXPECT_EQ(window.Records()[0].Moves, 30);
    EXPECT_EQ(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QString::fromLatin1(RecordsFileName)})
        << "no file is left behind";
    ExpectNewGame();
}

#if defined(Q_OS_UNIX)
// A file size limit makes every write past it fail, as a full disk does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        applied = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool applied = false;

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};

TEST_F(RecordsFlowTest, CutWriteLeavesTheFormerFileWhole) {
    const QByteArray before = FileOf(Ties);
    WriteFile(before);
    {
        FileSizeLimit limit(10);
        ASSERT_TRUE(limit.applied);
        WinWith(5);
    }
    ExpectShown({NamePrompt(), Error(CreateFailed), RecordsList()});
    EXPECT_EQ(ReadFile(), before);
    EXPECT_EQ(lists, QList<QStringList>{LinesOf(Ties)});
    EXPECT_EQ(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QString::fromLatin1(RecordsFileName)});
}
#endif

// Permission bits do not stop the superuser; there these cases cannot be set up.
bool PermissionsBind(const QString& path) {
    QFile probe(path);
    return !probe.open(QIODevice::WriteOnly | QIODevice::Append);
}

TEST_F(RecordsFlowTest, ReadOnlyFileIsLeftWholeAndReported) {
    const QByteArray before = FileOf(Ties);
    WriteFile(before);
    const QString path = QString::fromLatin1(RecordsFileName);
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    if (!PermissionsBind(path)) {
        GTEST_SKIP() << "running with permissions that ignore a read-only file";
    }
    WinWith(5);

    ExpectShown({NamePrompt(), Error(CreateFailed), RecordsList()});
    EXPECT_EQ(ReadFile(), before);
    EXPECT_EQ(lists, QList<QStringList>{LinesOf(Ties)});
}

TEST_F(RecordsFlowTest, UnwritableDirectoryIsReported) {
    const QByteArray before = FileOf(Ties);
    WriteFile(before);
    const QString here = QDir::currentPath();
    ASSERT_TRUE(QFile::setPermissions(here, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const bool bind = PermissionsBind(QStringLiteral("probe"));
    if (bind) {
        WinWith(5);
    }
    QFile::setPermissions(here,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!bind) {
        GTEST_SKIP() << "running with permissions that ignore an unwritable directory";
    }
    ExpectShown({NamePrompt(), Error(CreateFailed), RecordsList()});
    EXPECT_EQ(ReadFile(), before);
}

} // namespace
} // namespace qx::app
