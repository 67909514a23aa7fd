#pragma once

#include <cstdint>
#include <limits>

namespace vantor {

// Totals of absurd sizes (sparse files, a file system that lies) stop at the largest value
// instead of wrapping round to negative ones.
inline void addSaturating(std::int64_t& total, std::int64_t n) {
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    total = n > 0 && total > most - n ? most : total + n;
}
inline void countSaturating(std::int32_t& counter) {
    if (counter < std::numeric_limits<std::int32_t>::max())
        ++counter;
}

// Counters, totals and the stop flag shared by the walk, the run and the window's commands.
// Each reset below is one event of the program's life and clears exactly its own values.
struct ScanState {
    std::int32_t compteur_liste = 0;     // lines listed since the last reset command
    std::int32_t compteur_examines = 0;  // entries examined since the last reset command
    std::int32_t compteur_exclus = 0;    // left out by the size limit in the current run
    std::int64_t total_ko_listes = 0;    // KiB listed in the current run
    std::int64_t total_ko_exclus = 0;    // KiB left out in the current run
    bool arret_demande = false;

    void onWindowCreated() {
        compteur_liste = 0;
        compteur_exclus = 0;
        arret_demande = false;
    }
    // The reset command also calls affiche_total and sets Label13; see Engine.
    void onResetCommand() {
        compteur_liste = 0;
        compteur_examines = 0;
    }
    // Once the run's directory has entered the processed-directories list.
    void onRunStart() {
        compteur_exclus = 0;
        total_ko_listes = 0;
        total_ko_exclus = 0;
    }
};

}  // namespace vantor
