// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

// QCoro::waitFor never returns when the task it waits for ends with an
// exception: its loop waits for a quit that never comes. finishTask() runs a
// task to its end and rethrows the task's exception in the test instead, so a
// test can check for it with QVERIFY_THROWS_EXCEPTION.
namespace FinishTask {

template<typename T> QCoro::Task<> settle(QCoro::Task<T> task, std::optional<T> &result, std::exception_ptr &error)
{
    try {
        result.emplace(co_await task);
    } catch (...) {
        error = std::current_exception();
    }
}

inline QCoro::Task<> settle(QCoro::Task<> task, std::exception_ptr &error)
{
    try {
        co_await task;
    } catch (...) {
        error = std::current_exception();
    }
}

} // namespace FinishTask

template<typename T> T finishTask(QCoro::Task<T> task)
{
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor(FinishTask::settle(std::move(task), error));
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> result;
        QCoro::waitFor(FinishTask::settle(std::move(task), result, error));
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}
