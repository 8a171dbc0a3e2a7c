#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <functional>

class QObject;

// Sends `call` on `bus` without waiting. `done` runs later, on the event loop, with the reply or
// the error (no bus, nobody there, no answer within `timeoutMs`), never inside this call, and
// only while `context` lives.
void CallLater(const QDBusConnection& bus, const QDBusMessage& call, int timeoutMs,
               QObject* context, std::function<void(const QDBusMessage& reply)> done);

// The text of an error reply: its message, or its name when it has none.
QString ErrorTextOf(const QDBusMessage& reply);
