#pragma once

#include "model/ranking/PlanRanking.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

// Ranks the plans of one request at a time on a worker thread, so that the
// plan window stays responsive while a long list is ranked. A newer request,
// or a cancel, stops the ranking under way; its plans are never delivered.
class PlanSearch : public QObject
{
    Q_OBJECT
public:
    // What ranks the plans: rankPlans unless a test puts a stand-in here (an
    // empty function restores it).
    using Ranker = std::function<QList<RankedPlan>(const PlanQuery &, RankingControl *)>;
    static void setRanker(Ranker ranker);

    explicit PlanSearch(QObject *parent = nullptr);
    ~PlanSearch() override;

    void start(const PlanQuery &query);
    void cancel();
    // Forgets any ranking without a word: the request had nothing to rank.
    void clear();
    bool running() const { return m_control != nullptr; }
    // How far the ranking under way has come, 0 to 100.
    int percent() const;

signals:
    // The plans of the latest request, best first; `exact` is false when a
    // budget ended the search before every plan was tried.
    void finished(const QList<RankedPlan> &plans, bool exact);

private:
    void deliver();

    QFutureWatcher<QList<RankedPlan>> m_watcher;
    // The ranking running now, shared with the thread that runs it.
    std::shared_ptr<RankingControl> m_control;
};
