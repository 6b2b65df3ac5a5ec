#include "base/SystemReason.h"

#include <cerrno>
#include <cstring>
#include <new>

namespace qx::solver {

std::string SystemReason(int error) {
    switch (error) {
    case ENOENT:
        return "нет такого файла";
    case ENOTDIR:
        return "часть пути не является папкой";
    case EISDIR:
        return "это папка";
    case EACCES:
    case EPERM:
        return "нет прав доступа";
    case ENOSPC:
    case EDQUOT:
        return "нет места на диске";
    case EFBIG:
        return "файл слишком велик";
    case EROFS:
        return "файловая система только для чтения";
    case ENAMETOOLONG:
        return "слишком длинное имя";
    case ELOOP:
        return "слишком много символических ссылок";
    case EMFILE:
    case ENFILE:
        return "открыто слишком много файлов";
    case ENOMEM:
        return "не хватило памяти";
    case EIO:
        return "ошибка ввода-вывода";
    case EPIPE:
        return "канал закрыт";
    case 0:
        return "причина неизвестна";
    default:
        return std::string(std::strerror(error)) + " (ошибка " + std::to_string(error) + ")";
    }
}

std::string FailureReason(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return SystemReason(ENOMEM);
    }
    return std::string("внутренняя ошибка: ") + error.what();
}

} // namespace qx::solver
