// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

// Sends one registration from inside the network namespace a test made, to a
// local endpoint of its own reached by a name the test's hosts file gives.
// Usage: network_probe <host name>
// Prints "<result> <milliseconds> <requests the endpoint got>".
#include "fake_endpoint.h"
#include "submission_result_text.h"

#include "http_client.h"
#include "program_submission_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <memory>

using namespace std::chrono_literals;

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2)
        return 2;
    FakeEndpoint endpoint;
    if (!endpoint.start())
        return 2;
    endpoint.setDefaultResponse(answer(201));
    QUrl url = endpoint.url();
    url.setHost(arguments.at(1));
    const ProgramSubmissionService service(HttpClient::create(), 3, 15s, {url, QStringLiteral("test-token")});

    QElapsedTimer clock;
    clock.start();
    const ProgramSubmissionResult result = QCoro::waitFor(service.submitProgram(QStringLiteral("Scratch")));
    const std::unique_ptr<char[]> text(toString(result));
    QTextStream(stdout) << QByteArray(text.get()).replace(' ', '-') << ' ' << clock.elapsed() << ' '
                        << endpoint.requests().size() << '\n';
    return 0;
}
