/*
 * Runs one ranking at a time on the global thread pool and reports it back on this object's
 * thread. start cancels the previous ranking, shares a fresh RankingControl with the worker, and
 * points the watcher at the worker's promise. deliver then emits only when that control is still
 * current and uncancelled.
 */
#include "restofday/PlanSearch.h"

#include <QCoreApplication>
#include <QPromise>
#include <QThreadPool>

#include <algorithm>

namespace {
PlanSearch::Ranker s_ranker;
} // namespace

void PlanSearch::setRanker(Ranker ranker)
{
    s_ranker = std::move(ranker);
}

PlanSearch::PlanSearch(QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<QList<RankedPlan>>::finished, this, &PlanSearch::deliver);
    // Quitting waits for the worker threads: nothing may still be ranking then.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &PlanSearch::cancel);
}

PlanSearch::~PlanSearch()
{
    cancel();
}

void PlanSearch::start(const PlanQuery &query)
{
    cancel();
    auto control = std::make_shared<RankingControl>();
    m_control = control;
    auto promise = std::make_shared<QPromise<QList<RankedPlan>>>();
    promise->start();
    m_watcher.setFuture(promise->future());
    // Copied here, so a later setRanker leaves the ranking under way alone.
    const Ranker ranker = s_ranker;
    // The worker owns its promise and control, so both outlive this object; cancel only raises a
    // flag.
    QThreadPool::globalInstance()->start([promise, control, query, ranker] {
        promise->addResult(ranker ? ranker(query, control.get())
                                  : rankPlans(query, PlanSearchLimits{}, control.get()));
        promise->finish();
    });
}

void PlanSearch::cancel()
{
    if (m_control)
        m_control->cancelled = true;
}

void PlanSearch::clear()
{
    cancel();
    // An empty future detaches the watcher, so the dropped ranking never reaches deliver.
    m_watcher.setFuture(QFuture<QList<RankedPlan>>());
    m_control.reset();
}

int PlanSearch::percent() const
{
    return m_control ? std::clamp(m_control->percent.load(), 0, 100) : 0;
}

void PlanSearch::deliver()
{
    if (!m_control || m_control->cancelled)
        return;
    const QList<RankedPlan> plans =
        m_watcher.future().resultCount() > 0 ? m_watcher.result() : QList<RankedPlan>();
    const bool exact = m_control->exact;
    // Reset before emitting, so running() is already false in any slot of finished.
    m_control.reset();
    emit finished(plans, exact);
}
