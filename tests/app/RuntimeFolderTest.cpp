#include "RuntimeFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>
#include <vector>

namespace qx::app {
namespace {

constexpr QFile::Permissions PrivateMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions ModeBits = PrivateMode | QFile::ReadGroup | QFile::WriteGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                        QFile::ExeOther;

// Sets an environment variable, or removes it, for the lifetime of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<QByteArray>& value)
        : FName(name),
          FOld(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
        Set(value);
    }
    ~ScopedVariable() { Set(FOld); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void Set(const std::optional<QByteArray>& value) const {
        if (value) {
            qputenv(FName, *value);
        } else {
            qunsetenv(FName);
        }
    }

    const char* FName;
    std::optional<QByteArray> FOld;
};

// A temporary folder of the test's own, without a runtime folder set.
class RuntimeFolderTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    ScopedVariable tempVariable{"TMPDIR", QFile::encodeName(temp.path())};
    ScopedVariable runtimeVariable{"XDG_RUNTIME_DIR", std::nullopt};
    // The name that the game gives its runtime folder.
    QString folder = temp.path() + QStringLiteral("/qx-runtime-") + QString::number(::geteuid());
};

struct Taken {
    const char* what;
    std::function<void(const QString& path)> make; // what stands at the folder's name before
    bool provided;                                 // whether the folder becomes the runtime folder
};

TEST_F(RuntimeFolderTest, APrivateFolderOfTheUserIsProvidedAndNothingElse) {
    const bool superuser = ::geteuid() == 0;
    const std::vector<Taken> cases{
        {"nothing", [](const QString&) {}, true},
        {"the user's folder, open to others",
         [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path, ModeBits)); }, true},
        {"a link to a private folder of the user",
         [](const QString& path) {
             ASSERT_TRUE(QDir().mkdir(path + QStringLiteral("-real"), PrivateMode));
             ASSERT_TRUE(QFile::link(path + QStringLiteral("-real"), path));
         },
         false},
        {"a file",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         false},
        {"another user's private folder",
         [superuser](const QString& path) {
             if (!superuser) {
                 GTEST_SKIP() << "only the superuser can make a folder for another user";
             }
             ASSERT_TRUE(QDir().mkdir(path, PrivateMode));
             ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
         },
         false},
    };
    for (const Taken& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        c.make(folder);
        if (IsSkipped()) {
            return;
        }
        ASSERT_FALSE(HasFatalFailure());

        ProvideRuntimeFolder();

        if (!c.provided) {
            EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
                << qgetenv("XDG_RUNTIME_DIR").constData();
            continue;
        }
        EXPECT_EQ(qEnvironmentVariable("XDG_RUNTIME_DIR"), folder);
        const QFileInfo made(folder);
        EXPECT_TRUE(made.isDir() && !made.isSymLink());
        EXPECT_EQ(made.ownerId(), ::geteuid());
        EXPECT_EQ(made.permissions() & ModeBits, PrivateMode);
        qunsetenv("XDG_RUNTIME_DIR");
    }
}

TEST_F(RuntimeFolderTest, ARuntimeFolderOfTheSessionIsKept) {
    const ScopedVariable session("XDG_RUNTIME_DIR", QByteArray("/run/user/1000"));
    ProvideRuntimeFolder();
    EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), QByteArray("/run/user/1000"));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

} // namespace
} // namespace qx::app
