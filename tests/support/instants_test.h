// The user's stop gesture at every instant of long work: each time the work lets the windows
// repaint (a pass of the event loop) is one instant. A gesture made at one pass waits in the queue
// as a user's does and is read at the next; whether the cancel button showed when it was read
// tells whether it had to be taken.
#pragma once

#include "shell/occupation.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <functional>

namespace talmer::test {

class Instants : public QObject {
public:
    // `geste` is made at pass `voulu` (from 1; 0: never, the passes are only counted).
    Instants(QAbstractButton *bouton, int voulu, std::function<void()> geste)
        : bouton_(bouton), voulu_(voulu), geste_(std::move(geste))
    {
        // Every step and every watch of the engine repaints.
        FixeIntervalleRepeint(0);
        QCoreApplication::postEvent(this, new QEvent(Type()));
    }
    ~Instants() override { FixeIntervalleRepeint(50); }

    int Passes() const { return passes_; }
    // The gesture was read during the work.
    bool Lu() const { return lu_; }
    // ... while the cancel button showed.
    bool LuBoutonVisible() const { return luVisible_; }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != Type())
            return QObject::event(e);
        // Outside long work the count ends (the work is over).
        if (!Occupation::EnCours())
            return true;
        ++passes_;
        // The gesture posted at the pass before has just been read, in this same pass.
        if (fait_ && !lu_) {
            lu_ = true;
            luVisible_ = bouton_->isVisible();
        }
        if (passes_ == voulu_) {
            geste_();
            fait_ = true;
        }
        QCoreApplication::postEvent(this, new QEvent(Type()));
        return true;
    }

private:
    static QEvent::Type Type() { return static_cast<QEvent::Type>(QEvent::User + 417); }

    QAbstractButton *bouton_;
    int voulu_;
    std::function<void()> geste_;
    int passes_ = 0;
    bool fait_ = false;
    bool lu_ = false;
    bool luVisible_ = false;
};

} // namespace talmer::test
