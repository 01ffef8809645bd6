#pragma once

class SStateGame;

// Puts the townsfolk of the window's maps into their cells; the map copy leaves them out.
void PlaceDayTownsfolk(SStateGame& state);
