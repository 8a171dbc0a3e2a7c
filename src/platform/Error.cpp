/*
 * Turns an exception thrown by a step into its text, trying AppError before its base
 * std::exception.
 */
#include "platform/Error.h"

std::optional<QString> FailureOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const AppError& error) {
        return error.Text();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
    return std::nullopt;
}
