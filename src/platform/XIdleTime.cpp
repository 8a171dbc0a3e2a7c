#include <xcb/screensaver.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/IdleTime.h"

namespace {

// The X server is local and answers at once; one that does not within a second is hung.
constexpr int kTimeoutMs = 1000;
constexpr int kLookEveryMs = 10;
constexpr const char* kExtension = "MIT-SCREEN-SAVER";

// Nothing here waits for the server: a request is sent, and its reply looked for now and then
// until it came or the time is up. The program's own X connection may be read by another
// thread, which queues the reply for us.
class XServerIdle : public IdleTime {
  public:
    explicit XServerIdle(xcb_connection_t* connection) : connection_(connection) {}
    ~XServerIdle() override {
        if (Usable()) {
            for (const unsigned int sequence : pending_) {
                xcb_discard_reply(connection_, sequence);
            }
        }
    }

    void Ask(Answered answered) override;

  private:
    using Got = std::function<void(void* reply)>;
    enum class Extension { Unknown, Asking, Present, Absent };

    bool Usable() const {
        return connection_ != nullptr && xcb_connection_has_error(connection_) == 0;
    }
    void CheckExtension();
    void ExtensionChecked(bool present);
    void AskServer(const Answered& answered);
    void AwaitReply(unsigned int sequence, Got got);
    void AnswerNone(const Answered& answered) {
        QTimer::singleShot(0, &context_, [answered] { answered({}); });
    }

    xcb_connection_t* connection_;
    Extension extension_ = Extension::Unknown;
    // Asked while the extension is looked for.
    std::vector<Answered> waiting_;
    std::set<unsigned int> pending_;
    QObject context_;
};

void XServerIdle::Ask(Answered answered) {
    if (!Usable() || extension_ == Extension::Absent) {
        AnswerNone(answered);
        return;
    }
    if (extension_ == Extension::Present) {
        AskServer(answered);
        return;
    }
    waiting_.push_back(std::move(answered));
    if (extension_ == Extension::Unknown) {
        CheckExtension();
    }
}

// A request of an extension the server lacks would close the connection, and looking the
// extension up the usual way waits for the server. So xcb is asked to look it up, and our own
// question, sent after it, is waited for without blocking: once its reply is here, xcb's is too.
void XServerIdle::CheckExtension() {
    extension_ = Extension::Asking;
    xcb_prefetch_extension_data(connection_, &xcb_screensaver_id);
    const xcb_query_extension_cookie_t cookie = xcb_query_extension(
        connection_, static_cast<uint16_t>(std::strlen(kExtension)), kExtension);
    xcb_flush(connection_);
    AwaitReply(cookie.sequence, [this](void* reply) {
        const bool answered = reply != nullptr;
        const bool present =
            answered && static_cast<xcb_query_extension_reply_t*>(reply)->present != 0;
        std::free(reply);
        if (!answered) {
            extension_ = Extension::Unknown;
        }
        ExtensionChecked(present);
    });
}

void XServerIdle::ExtensionChecked(bool present) {
    if (extension_ == Extension::Asking) {
        extension_ = present ? Extension::Present : Extension::Absent;
    }
    const std::vector<Answered> waiting = std::exchange(waiting_, {});
    for (const Answered& answered : waiting) {
        if (present && Usable()) {
            AskServer(answered);
        } else {
            answered({});
        }
    }
}

void XServerIdle::AskServer(const Answered& answered) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const xcb_screensaver_query_info_cookie_t cookie =
        xcb_screensaver_query_info(connection_, screen->root);
    xcb_flush(connection_);
    AwaitReply(cookie.sequence, [answered](void* reply) {
        std::optional<qint64> idleMs;
        if (reply != nullptr) {
            idleMs = static_cast<xcb_screensaver_query_info_reply_t*>(reply)->ms_since_user_input;
        }
        std::free(reply);
        answered(idleMs);
    });
}

void XServerIdle::AwaitReply(unsigned int sequence, Got got) {
    pending_.insert(sequence);
    auto* timer = new QTimer(&context_);
    const QDeadlineTimer deadline(kTimeoutMs);
    QObject::connect(timer, &QTimer::timeout, &context_, [this, timer, deadline, sequence, got] {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        const bool came = xcb_poll_for_reply(connection_, sequence, &reply, &error) != 0;
        std::free(error);
        if (!came && !deadline.hasExpired()) {
            return;
        }
        if (!came && Usable()) {
            xcb_discard_reply(connection_, sequence);
        }
        pending_.erase(sequence);
        timer->stop();
        timer->deleteLater();
        got(reply);
    });
    timer->start(kLookEveryMs);
}

}  // namespace

std::unique_ptr<IdleTime> XServerIdleTime(xcb_connection_t* connection) {
    return std::make_unique<XServerIdle>(connection);
}
