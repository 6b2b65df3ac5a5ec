#include "command/Texts.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qx::solver {
namespace {

using texts::FailureReason;
using texts::SystemReason;

TEST(SystemReason, TheReasonsAUserCanActOnInRussian) {
    const std::vector<std::pair<int, std::string>> cases{
        {ENOENT, "нет такого файла"},
        {ENOTDIR, "часть пути не является папкой"},
        {EISDIR, "это папка"},
        {EACCES, "нет прав доступа"},
        {EPERM, "нет прав доступа"},
        {ENOSPC, "нет места на диске"},
#ifdef EDQUOT // not on Windows
        {EDQUOT, "нет места на диске"},
#endif
        {EFBIG, "файл слишком велик"},
        {EROFS, "файловая система только для чтения"},
        {ENAMETOOLONG, "слишком длинное имя"},
        {ELOOP, "слишком много символических ссылок"},
        {EMFILE, "открыто слишком много файлов"},
        {ENFILE, "открыто слишком много файлов"},
        {ENOMEM, "не хватило памяти"},
        {EIO, "ошибка ввода-вывода"},
        {EPIPE, "канал закрыт"},
        {0, "причина неизвестна"},
    };
    for (const auto& [error, reason] : cases) {
        EXPECT_EQ(SystemReason(error), reason) << error;
    }
}

// Every reason, named or not, is Russian: no word of the system's English texts.
TEST(SystemReason, AnyOtherByItsNumberNeverInEnglish) {
    EXPECT_EQ(SystemReason(ECHILD), "ошибка " + std::to_string(ECHILD));
    EXPECT_EQ(SystemReason(EBADF), "файл не открыт") << "a closed standard output";
    for (int error = 0; error < 200; ++error) {
        const std::string reason = SystemReason(error);
        EXPECT_FALSE(reason.empty()) << error;
        EXPECT_TRUE(std::ranges::none_of(
            reason, [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }))
            << error << ": " << reason;
    }
}

TEST(FailureReason, MemoryByNameAnyOtherAsAnInternalError) {
    EXPECT_EQ(FailureReason(std::bad_alloc()), "не хватило памяти");
    EXPECT_EQ(FailureReason(std::length_error("vector")), "внутренняя ошибка: vector");
}

} // namespace
} // namespace qx::solver
