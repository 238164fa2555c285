// SPDX-FileCopyrightText: Velmora and the Solvane contributors
//
// SPDX-License-Identifier: MIT

#include "samples.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <numeric>

QList<double> Samples::sorted() const
{
    // Sorts a copy, so m_values keeps its recording order, which summary's values list reports.
    QList<double> values = m_values;
    std::sort(values.begin(), values.end());
    return values;
}

double Samples::median() const
{
    // An empty set gives 0 instead of indexing an empty list.
    if (m_values.isEmpty())
        return 0;
    const QList<double> values = sorted();
    const qsizetype middle = values.size() / 2;
    // An odd count takes the middle value, and an even count averages the two middle values. For
    // example, {1, 3, 5, 7} gives middle 2 and a median of (3 + 5) / 2 = 4.
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

double Samples::percentile(double p) const
{
    if (m_values.isEmpty())
        return 0;
    const QList<double> values = sorted();
    // Uses the nearest rank. For p = 95 over 10 values, ceil(9.5) = 10, which is index 9, the
    // largest value. The clamp keeps p = 0 at index 0 and p above 100 at the last index.
    const auto rank = qsizetype(std::ceil(p / 100.0 * double(values.size())));
    return values.at(std::clamp<qsizetype>(rank - 1, 0, values.size() - 1));
}

double Samples::min() const
{
    return m_values.isEmpty() ? 0 : *std::min_element(m_values.begin(), m_values.end());
}

double Samples::max() const
{
    return m_values.isEmpty() ? 0 : *std::max_element(m_values.begin(), m_values.end());
}

double Samples::mean() const
{
    return m_values.isEmpty() ? 0 : std::accumulate(m_values.begin(), m_values.end(), 0.0) / double(m_values.size());
}

QJsonObject Samples::summary() const
{
    return {{QStringLiteral("count"), count()},
            {QStringLiteral("median"), median()},
            {QStringLiteral("p95"), percentile(95)},
            {QStringLiteral("min"), min()},
            {QStringLiteral("max"), max()},
            {QStringLiteral("mean"), mean()},
            {QStringLiteral("values"), QJsonArray::fromVariantList(QVariantList(m_values.begin(), m_values.end()))}};
}
