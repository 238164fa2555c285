// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "submission_bench.h"
#include "application_services.h"
#include "http_network_module.h"

#include "event_wait.h"
#include "local_endpoint.h"
#include "probes/page_state.h"
#include "probes/probe_report.h"
#include "results_table.h"
#include "samples.h"

#include "app_controller.h"
#include "home/home_page.h"
#include "main_window.h"
#include "program_submission_service.h"
#include "services/program_preferences_service.h"
#include "store/preference_store.h"
#include "widgets/message_host.h"

#include <QCoro/QCoroTask>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <functional>

// clazy:excludeall=lambda-in-connect
// Every lambda here that captures locals by reference is connected to an
// object that goes before them (a reply, an event loop or a window of the
// same function), and only the event loop run inside that function calls it.

namespace {

const QString program = QStringLiteral("QUENDA");

double msSince(qint64 startNs)
{
    return double(ProbeReport::monotonicNs() - startNs) / 1e6;
}

bool writePreferences(const QJsonObject &document)
{
    const QString path = PreferenceStore::defaultFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(QJsonDocument(document).toJson()) > 0;
}

// The request the submission service sends, on a plain manager.
class BareClient
{
public:
    BareClient(const QUrl &url, const LocalEndpoint &endpoint)
        : m_endpoint(endpoint)
        , m_request(url)
        , m_body(ProgramSubmissionService::requestBody(program))
    {
        m_request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        m_request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=utf-8"));
        m_request.setRawHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("bench-token"));
    }

    // One round trip: its time in ms, measured up to the reply's finished
    // signal; a negative value unless it was answered with 200. `toArrival`
    // gets the time until the request had reached the endpoint.
    double roundTrip(double *toArrival = nullptr)
    {
        const qint64 start = ProbeReport::monotonicNs();
        qint64 finished = 0;
        QNetworkReply *reply = m_manager.post(m_request, m_body);
        QObject::connect(reply, &QNetworkReply::finished, reply,
                         [&finished] { finished = ProbeReport::monotonicNs(); });
        EventWait::until([&finished] { return finished != 0; });
        const bool ok = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
        reply->readAll();
        reply->deleteLater();
        if (toArrival)
            *toArrival = double(m_endpoint.lastArrivalNs() - start) / 1e6;
        return ok ? double(finished - start) / 1e6 : -1;
    }

    // `count` round trips one after the other, each sent from the finished
    // handler of the one before; ms per round trip, negative unless every one
    // was answered with 200.
    double pass(int count)
    {
        QEventLoop loop;
        QTimer::singleShot(120'000, &loop, &QEventLoop::quit);
        int answered = 0;
        bool ok = true;
        std::function<void()> send;
        send = [&] {
            QNetworkReply *reply = m_manager.post(m_request, m_body);
            QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply] {
                ok = ok && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
                reply->readAll();
                reply->deleteLater();
                if (++answered == count)
                    loop.quit();
                else
                    send();
            });
        };
        const qint64 start = ProbeReport::monotonicNs();
        send();
        loop.exec();
        return ok && answered == count ? msSince(start) / count : -1;
    }

private:
    const LocalEndpoint &m_endpoint;
    QNetworkAccessManager m_manager;
    QNetworkRequest m_request;
    QByteArray m_body;
};

ResultRow differenceRow(const QString &id, const QString &measure, const QString &unit, const Samples &ours,
                        const Samples &bare, double limit)
{
    ResultRow row = ResultRow::medians(
        id, measure, unit, ours, bare,
        QStringLiteral("bare round trip of the same request, plain QNetworkAccessManager"), QStringLiteral("bare"));
    const double overhead = row.ours - *row.baseline;
    row.goal = QStringLiteral("overhead < %1 %2").arg(limit).arg(unit);
    row.met = overhead < limit;
    row.judged = QStringLiteral("+") + ResultsTable::withUnit(overhead, unit);
    row.details.insert(QStringLiteral("overhead"), overhead);
    return row;
}

} // namespace

SubmissionBench::SubmissionBench(const BenchConfig &config, LocalEndpoint &endpoint)
    : m_config(config)
    , m_endpoint(endpoint)
{ }

bool SubmissionBench::run(ResultsTable &table)
{
    const QJsonObject registered{{ProgramPreferencesService::hasSeenFormKey, true},
                                 {ProgramPreferencesService::userProgramKey, program}};
    if (!writePreferences(registered)) {
        m_error = QStringLiteral("cannot write the preferences");
        return false;
    }

    ProgramRegistrationOptions options;
    options.endpoint = {m_endpoint.url(), QStringLiteral("bench-token")};
    options.networkModule = linkedNetworkModule;
    ApplicationServices services(options);
    MainWindow window;
    AppController controller(services, *window.homePage());
    HomePage *page = window.homePage();
    auto *messages = page->findChild<MessageHost *>();
    messages->setDisplayDuration(1); // the next message need not wait its turn
    window.show();
    EventWait::drain(300);
    if (PageState::showsProgramDialog(*page)) {
        m_error = QStringLiteral("the page asked for the program although one is stored");
        return false;
    }

    BareClient bare(m_endpoint.url(), m_endpoint);
    // Both connections open and warm before anything is measured.
    if (bare.roundTrip() < 0) {
        m_error = QStringLiteral("the local endpoint did not answer");
        return false;
    }
    qint64 shownNs = 0;
    QString shownText;
    QColor shownColor;
    QObject::connect(messages, &MessageHost::messageShown, messages,
                     [&](const QString &text, const QColor &background) {
                         shownNs = ProbeReport::monotonicNs();
                         shownText = text;
                         shownColor = background;
                     });

    // Where the time goes: up to the request's arrival at the endpoint (what
    // Save does before it sends), and the rest.
    Samples saves, roundTrips, savesToRequest, roundTripsToRequest;
    for (int i = -1; i < m_config.submissions; ++i) {
        shownNs = 0;
        const qint64 start = ProbeReport::monotonicNs();
        controller.submitChoice(program);
        // The message is shown once the submission's task has ended.
        if (!EventWait::until([&] { return shownNs != 0; })) {
            m_error = QStringLiteral("no message after Save");
            return false;
        }
        if (shownColor != QColor::fromRgba(HomePage::successMessageColor)) {
            m_error = QStringLiteral("Save did not end in the success message: %1").arg(shownText);
            return false;
        }
        const double elapsed = double(shownNs - start) / 1e6;
        const double toRequest = double(m_endpoint.lastArrivalNs() - start) / 1e6;
        EventWait::until([messages] { return messages->isHidden(); });

        double roundTripToRequest = 0;
        const double roundTrip = bare.roundTrip(&roundTripToRequest);
        if (roundTrip < 0) {
            m_error = QStringLiteral("a bare round trip failed");
            return false;
        }
        if (i >= 0) { // the first pair only warms up
            saves.add(elapsed);
            roundTrips.add(roundTrip);
            savesToRequest.add(toRequest);
            roundTripsToRequest.add(roundTripToRequest);
        }
    }
    ResultRow save
        = differenceRow(QStringLiteral("submission"),
                        QStringLiteral("Save → success message, local endpoint (%1 saves), median").arg(saves.count()),
                        QStringLiteral("ms"), saves, roundTrips, 5);
    save.details.insert(QStringLiteral("solvaneUntilRequestArrived"), savesToRequest.summary());
    save.details.insert(QStringLiteral("bareUntilRequestArrived"), roundTripsToRequest.summary());
    table.add(save);

    // Resend passes over a stored queue, each beside as many bare round trips.
    QJsonArray queue;
    for (int i = 0; i < m_config.retryValues; ++i)
        queue.append(QStringLiteral("Velmora program %1").arg(i));
    QJsonObject stored = registered;
    stored.insert(ProgramPreferencesService::pendingProgramQueueKey, queue);
    Samples passes, barePasses;
    for (int round = 0; round < m_config.retryRounds; ++round) {
        if (!writePreferences(stored)) {
            m_error = QStringLiteral("cannot write the queue");
            return false;
        }
        const int requestsBefore = m_endpoint.requestCount();
        qint64 start = ProbeReport::monotonicNs();
        // As at a start: a new store reads the queue just written.
        ProgramRegistration registration(std::make_shared<PreferenceStore>(PreferenceStore::defaultFilePath()),
                                         options);
        QCoro::Task<> pass = registration.resendQueue();
        if (!EventWait::until([&pass] { return pass.isReady(); }, 120'000)) {
            m_error = QStringLiteral("the resend pass did not end");
            return false;
        }
        passes.add(msSince(start) / m_config.retryValues);
        const QStringList left
            = ProgramPreferencesService(std::make_shared<PreferenceStore>(PreferenceStore::defaultFilePath()))
                  .pendingPrograms();
        if (m_endpoint.requestCount() - requestsBefore != m_config.retryValues || !left.isEmpty()) {
            m_error = QStringLiteral("the pass sent %1 of %2 values and left %3 queued")
                          .arg(m_endpoint.requestCount() - requestsBefore)
                          .arg(m_config.retryValues)
                          .arg(left.size());
            return false;
        }

        const double perRoundTrip = bare.pass(m_config.retryValues);
        if (perRoundTrip < 0) {
            m_error = QStringLiteral("a bare round trip failed");
            return false;
        }
        barePasses.add(perRoundTrip);
    }
    table.add(differenceRow(QStringLiteral("retry"),
                            QStringLiteral("Resend pass over %1 queued values, per value (%2 passes), median")
                                .arg(m_config.retryValues)
                                .arg(passes.count()),
                            QStringLiteral("ms/value"), passes, barePasses, 2));

    window.close();
    return true;
}
