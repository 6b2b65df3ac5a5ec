#include "base/SystemReason.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qx::solver {
namespace {

TEST(SystemReason, TheReasonsAUserCanActOnInRussian) {
    const std::vector<std::pair<int, std::string>> cases{
        {ENOENT, "нет такого файла"},
        {ENOTDIR, "часть пути не является папкой"},
        {EISDIR, "это папка"},
        {EACCES, "нет прав доступа"},
        {EPERM, "нет прав доступа"},
        {ENOSPC, "нет места на диске"},
        {EDQUOT, "нет места на диске"},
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

TEST(SystemReason, AnyOtherIsTheSystemsOwnTextWithItsNumber) {
    EXPECT_EQ(SystemReason(EXDEV),
              std::string(std::strerror(EXDEV)) + " (ошибка " + std::to_string(EXDEV) + ")");
}

TEST(FailureReason, MemoryByNameAnyOtherAsAnInternalError) {
    EXPECT_EQ(FailureReason(std::bad_alloc()), "не хватило памяти");
    EXPECT_EQ(FailureReason(std::length_error("vector")), "внутренняя ошибка: vector");
}

} // namespace
} // namespace qx::solver
