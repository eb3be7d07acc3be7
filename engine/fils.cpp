#include "engine/fils.h"

#include "engine/progression.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

#include <sched.h>

unsigned FilsMachine()
{
    unsigned n = std::thread::hardware_concurrency();
    // The cores the program may run on, when it is held to some of them (taskset): more threads
    // than those would only take turns, and hold the one that keeps the windows painted back.
    cpu_set_t permis;
    CPU_ZERO(&permis);
    if (sched_getaffinity(0, sizeof(permis), &permis) == 0) {
        const int coeurs = CPU_COUNT(&permis);
        if (coeurs > 0)
            n = n == 0 ? static_cast<unsigned>(coeurs) : std::min(n, static_cast<unsigned>(coeurs));
    }
    return n == 0 ? 1 : n;
}

void ParMorceaux(std::size_t n, unsigned fils, const std::function<void(std::size_t)> &f)
{
    std::mutex verrou;
    std::condition_variable fin;
    std::size_t finis = 0;              // pieces done (under the lock)
    std::exception_ptr erreur;          // the first failure of another thread (under the lock)
    std::atomic<std::size_t> prochain{0};
    std::atomic<bool> arret{false};
    auto termine = [&] {
        std::lock_guard<std::mutex> g(verrou);
        ++finis;
        fin.notify_one();
    };
    Fils autres;
    const std::size_t voulus = std::min<std::size_t>(std::max(1u, fils), n) - (n > 0 ? 1 : 0);
    for (std::size_t k = 0; k < voulus; ++k)
        autres.Lance([&] {
            try {
                for (std::size_t m; !arret.load(std::memory_order_relaxed) && (m = prochain.fetch_add(1)) < n;) {
                    f(m);
                    termine();
                }
            } catch (...) {
                std::lock_guard<std::mutex> g(verrou);
                if (!erreur)
                    erreur = std::current_exception();
                arret = true;
                fin.notify_one();
            }
        });
    try {
        for (std::size_t m; !arret.load(std::memory_order_relaxed) && (m = prochain.fetch_add(1)) < n;) {
            f(m);
            termine();
            Veille();
        }
        // The pieces the others still hold: waited for with an eye on the watch.
        std::unique_lock<std::mutex> v(verrou);
        while (finis < n && !erreur) {
            fin.wait_for(v, std::chrono::milliseconds(20), [&] { return finis >= n || erreur; });
            v.unlock();
            Veille();
            v.lock();
        }
    } catch (...) {
        arret = true;
        throw;  // the others end the piece they hold and are waited for on the way out
    }
    autres.Attend();
    if (erreur)
        std::rethrow_exception(erreur);
}

void SurLesFilsSousVeille(std::size_t n, const std::function<void(std::size_t, const std::atomic<bool> &)> &f)
{
    std::mutex verrou;
    std::condition_variable fin;
    std::size_t finis = 0;      // pieces done (under the lock)
    std::exception_ptr erreur;  // the first failure of f (under the lock)
    std::atomic<bool> arret{false};
    auto piece = [&](std::size_t k) {
        try {
            f(k, arret);
        } catch (...) {
            std::lock_guard<std::mutex> g(verrou);
            if (!erreur)
                erreur = std::current_exception();
            arret = true;
        }
        std::lock_guard<std::mutex> g(verrou);
        ++finis;
        fin.notify_one();
    };
    Fils fils;
    try {
        std::vector<std::size_t> restes;
        for (std::size_t k = 0; k < n; ++k)
            if (!fils.Lance([&piece, k] { piece(k); }))
                restes.push_back(k);
        for (std::size_t k : restes) {
            piece(k);
            Veille();
        }
        Veille();
        std::unique_lock<std::mutex> v(verrou);
        while (!fin.wait_for(v, std::chrono::milliseconds(20), [&] { return finis >= n; })) {
            v.unlock();
            Veille();
            v.lock();
        }
    } catch (...) {
        arret = true;
        throw;  // the threads end and are waited for on the way out
    }
    fils.Attend();
    if (erreur)
        std::rethrow_exception(erreur);
}
