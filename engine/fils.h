// Threads of the engine's parallel computations: how many the machine offers, and a group of
// threads that is always joined, also when an exception leaves the scope that started them.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

// The number of threads the machine runs at once (at least 1): its cores, or those the program is
// held to when fewer.
unsigned FilsMachine();

// Destroys `objet` on a thread of its own, which the caller does not wait for: freeing a large
// result (millions of blocks) takes a noticeable time on the interface thread. The object must own
// only memory that no other thread uses. Destroyed at once when the system refuses a thread.
template <class T>
void DetruitEnArrierePlan(std::unique_ptr<T> objet)
{
    if (!objet)
        return;
    T *brut = objet.release();
    try {
        std::thread([brut] { delete brut; }).detach();
    } catch (const std::system_error &) {
        delete brut;
    }
}

class Fils {
public:
    Fils() = default;
    ~Fils() { Attend(); }
    Fils(const Fils &) = delete;
    Fils &operator=(const Fils &) = delete;

    // Runs fn on a new thread; false when the system refuses one, and the caller then does that
    // work itself.
    template <class Fn>
    bool Lance(Fn &&fn)
    {
        try {
            fils_.emplace_back(std::forward<Fn>(fn));
            return true;
        } catch (const std::system_error &) {
            return false;
        } catch (const std::bad_alloc &) {
            return false;
        }
    }
    // Waits for every thread started.
    void Attend()
    {
        for (std::thread &t : fils_)
            if (t.joinable())
                t.join();
        fils_.clear();
    }

private:
    std::vector<std::thread> fils_;
};

// Runs f(k) for k = 0..n-1, each on a thread of its own, the calling thread taking the first (and
// any that no thread could be started for); returns once all are done.
template <class F>
void SurLesFils(std::size_t n, F f)
{
    Fils fils;
    std::vector<std::size_t> restes;
    for (std::size_t k = 1; k < n; ++k)
        if (!fils.Lance([&f, k] { f(k); }))
            restes.push_back(k);
    if (n > 0)
        f(0);
    for (std::size_t k : restes)
        f(k);
}

// Runs f(k) for the pieces k = 0..n-1 over up to `fils` threads, the calling thread among them,
// each thread taking the next piece left. The calling thread calls the watch (Veille) after each
// of its pieces and every 20 ms while it waits for the others' last ones, so that long work split
// this way can be stopped and lets the windows repaint. When the watch (or f on the calling
// thread) throws, the others end the piece they hold and the exception goes through once they
// are done; a failure on another thread is rethrown on the calling one once all have ended.
// Pieces should take a few milliseconds at most.
void ParMorceaux(std::size_t n, unsigned fils, const std::function<void(std::size_t)> &f);

// Runs f(k, arret) for k = 0..n-1, each on a thread of its own, while the calling thread keeps the
// watch (Veille): once they are all started, then every 20 ms until they are done. For work cut
// into as many long pieces as threads, which the calling thread could not share without going as
// long without a look. When the watch throws, `arret` turns true, f (which looks at it often)
// leaves its piece unfinished, and the exception goes through once every thread has ended. A
// failure of f also turns `arret` true, and is rethrown once all have ended. A piece that no
// thread could be started for is run on the calling thread.
void SurLesFilsSousVeille(std::size_t n, const std::function<void(std::size_t, const std::atomic<bool> &)> &f);
