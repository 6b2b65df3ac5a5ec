#include "base/SystemReason.h"

#include <cerrno>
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
    case EBADF:
        return "файл не открыт";
    case EEXIST:
        return "файл уже существует";
    case ENOTEMPTY:
        return "папка не пуста";
    case EBUSY:
    case ETXTBSY:
        return "файл занят";
    case ENXIO:
    case ENODEV:
        return "нет такого устройства";
    case EINVAL:
        return "недопустимое значение";
    case EINTR:
        return "прервано сигналом";
    case EAGAIN:
        return "ресурс временно недоступен";
    case EOVERFLOW:
        return "значение слишком велико";
    case ENOLCK:
        return "нет свободных блокировок";
    case ESTALE:
        return "файл на сетевом диске больше недоступен";
    case ETIMEDOUT:
        return "время ожидания истекло";
    case EOPNOTSUPP:
        return "операция не поддерживается";
    case 0:
        return "причина неизвестна";
    default:
        // The system's own texts are English in most installations: the number, which can be
        // looked up, rather than a sentence in another language.
        return "ошибка " + std::to_string(error);
    }
}

std::string FailureReason(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return SystemReason(ENOMEM);
    }
    return std::string("внутренняя ошибка: ") + error.what();
}

} // namespace qx::solver
