#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <functional>
#include <utility>

// Runs `work` on a worker thread and hands its result to `done` on the main thread afterwards,
// unless `receiver` is gone by then: for reads that may wait on a slow disk. `work` must touch
// nothing the main thread owns.
template <typename Result>
void RunInBackground(QThreadPool& pool, QObject* receiver, std::function<Result()> work,
                     std::function<void(Result)> done) {
    pool.start([guard = QPointer<QObject>(receiver), work = std::move(work),
                done = std::move(done)]() mutable {
        Result result = work();
        // Posted to the application, which outlives every receiver: the receiver may be deleted
        // while the post waits.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard = std::move(guard), done = std::move(done),
             result = std::move(result)]() mutable {
                if (guard) {
                    done(std::move(result));
                }
            },
            Qt::QueuedConnection);
    });
}

// The same on the application's shared threads.
template <typename Result>
void RunInBackground(QObject* receiver, std::function<Result()> work,
                     std::function<void(Result)> done) {
    RunInBackground<Result>(*QThreadPool::globalInstance(), receiver, std::move(work),
                            std::move(done));
}
