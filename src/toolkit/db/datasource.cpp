/*
 * Relays the signals of one attached query to the controls that listen here, and gates their
 * edits. setDataSet() swaps the query and rewires the relays; each relay asks passing() at the
 * moment its signal arrives, so what is held back is dropped, not queued. Text still held by
 * controls goes the other way, through the handlers that updateData() runs.
 */
#include "datasource.h"

namespace tk {

DataSource::DataSource(QObject *parent) : QObject(parent) {}

DataSource::~DataSource()
{
    // dataSet_ is a QPointer, so it is already null here if the query was destroyed first.
    if (dataSet_) {
        dataSet_->detachDataSource(this);
    }
}

void DataSource::setDataSet(Query *query)
{
    if (dataSet_ == query) {
        return;
    }
    // The relays are lambdas, which Qt can disconnect only through their saved handles; left
    // connected, the old query would go on signalling through this object.
    for (const QMetaObject::Connection &c : connections_) {
        disconnect(c);
    }
    connections_.clear();
    if (dataSet_) {
        dataSet_->detachDataSource(this);
    }
    dataSet_ = query;
    if (query) {
        query->attachDataSource(this);
        connectDataSet();
    }
    // Sent even when query is null, so that controls learn of the Inactive state and empty
    // themselves.
    emit stateChanged(state());
    emit dataChanged();
}

void DataSource::connectDataSet()
{
    Query *q = dataSet_;
    connections_ << connect(q, &Query::stateChanged, this, [this](DataSetState s) {
        if (passing()) {
            emit stateChanged(s);
        }
    });
    connections_ << connect(q, &Query::dataSetChanged, this, [this] {
        if (passing()) {
            emit dataChanged();
        }
    });
    connections_ << connect(q, &Query::scrolled, this, [this] {
        if (passing()) {
            emit scrolled();
        }
    });
    connections_ << connect(q, &Query::recordChanged, this, [this](Field *f) {
        if (passing()) {
            emit recordChanged(f);
        }
    });
    connections_ << connect(q, &Query::rowsFetched, this, [this](int first, int last) {
        if (passing()) {
            emit rowsFetched(first, last);
        }
    });
    connections_ << connect(q, &Query::rowInserted, this, [this](int row) {
        if (passing()) {
            emit rowInserted(row);
        }
    });
    connections_ << connect(q, &Query::rowRemoved, this, [this](int row) {
        if (passing()) {
            emit rowRemoved(row);
        }
    });
    connections_ << connect(q, &Query::rowChanged, this, [this](int row) {
        if (passing()) {
            emit rowChanged(row);
        }
    });
}

bool DataSource::passing() const
{
    return enabled_ && dataSet_ && !dataSet_->controlsDisabled();
}

void DataSource::setEnabled(bool enabled)
{
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // Emitted directly, not through passing(), which would swallow the very notice that the source
    // was disabled.
    emit stateChanged(state());
    emit dataChanged();
}

DataSetState DataSource::state() const
{
    if (!enabled_ || !dataSet_) {
        return DataSetState::Inactive;
    }
    return dataSet_->state();
}

bool DataSource::edit()
{
    if (!enabled_ || !dataSet_ || !dataSet_->isActive()) {
        return false;
    }
    if (dataSet_->isEditing()) {
        return true;
    }
    if (!autoEdit_) {
        return false;
    }
    dataSet_->edit();
    // Asks the query again instead of assuming that edit() changed its state.
    return dataSet_->isEditing();
}

int DataSource::addUpdateDataHandler(std::function<void()> handler)
{
    // Ids only count upwards, so a late removal with an old id cannot hit a newer handler.
    const int id = nextHandlerId_++;
    updateHandlers_[id] = std::move(handler);
    return id;
}

void DataSource::removeUpdateDataHandler(int id)
{
    updateHandlers_.erase(id);
}

void DataSource::updateData()
{
    // A handler may remove itself or others while running; walk a copy of the ids.
    std::vector<int> ids;
    for (const auto &entry : updateHandlers_) {
        ids.push_back(entry.first);
    }
    // Handlers run in order of registration, as ids ascend in the map. One added meanwhile waits
    // for the next call, and an exception skips the rest.
    for (int id : ids) {
        const auto it = updateHandlers_.find(id);
        if (it != updateHandlers_.end() && it->second) {
            // The copy keeps the function alive if the handler removes its own map entry while it
            // runs.
            const std::function<void()> handler = it->second;
            handler();
        }
    }
}

}  // namespace tk
