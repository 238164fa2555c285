#include "debug_log_capture.h"

namespace {

DebugLogCapture *activeCapture = nullptr;

} // namespace

DebugLogCapture::DebugLogCapture()
    : _outer(activeCapture)
{
    activeCapture = this;
    _previous = qInstallMessageHandler(&DebugLogCapture::handle);
}

DebugLogCapture::~DebugLogCapture()
{
    qInstallMessageHandler(_previous);
    activeCapture = _outer;
}

void DebugLogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg && activeCapture) {
        activeCapture->_lines.append(message);
        return;
    }
    if (activeCapture && activeCapture->_previous)
        activeCapture->_previous(type, context, message);
}
