// The seams through which the shared state reaches the folders above core/. Each is a small
// interface that a behaviour of a later folder implements; Modules finds it by type on an object
// it already holds (the hero, the chaser, a page root's camera, the pools) and skips an object
// that does not carry it, as it skips a missing object. core/ never includes those folders.
#pragma once

#include <string>

#include "platform/engine/Math.h"

namespace engine {
class GameObject;
}

// The page behaviour on a page root's "MainCamera" child: fills and shows its page.
class PageEntry {
public:
    virtual void CallStart() = 0;

protected:
    ~PageEntry() = default;
};

// What the main page offers the pages, dialogs and the hero that sit beside it.
class MainPageSeam {
public:
    // Rebuilds the menu: the world at the resume point, the hero and the chaser.
    virtual void ResetGame() = 0;
    // Starts the tap-to-play swoop when a page asked for a run on its way back (autoTapPlay).
    virtual void CheckTapNow() = 0;
    // Relabels the pause dialog and the main page in the current language.
    virtual void ChangeLanguageShown() = 0;
    // Starts a run as tap to play does (the race starts both players' runs this way).
    virtual void ClickPlayGame(bool playAudio) = 0;
    // The run's pause button, which a race turns off.
    virtual void SetPauseAllowed(bool allowed) = 0;

protected:
    ~MainPageSeam() = default;
};

// The playing hero as a revival sees it.
class RevivableHero {
public:
    virtual void ResetItemUse() = 0;
    virtual void ReStart() = 0;
    virtual void SetStatusRun() = 0;

protected:
    ~RevivableHero() = default;
};

// The chaser as a revival sees it.
class RevivableChaser {
public:
    virtual void ReStart(bool firstStart) = 0;

protected:
    ~RevivableChaser() = default;
};

// A barrier or a pickup in the clearing around a revived hero.
class ClearedOnReborn {
public:
    virtual void ClearOnReborn() = 0;

protected:
    ~ClearedOnReborn() = default;
};

// The terrain streaming as the resume point needs it.
class ResumePointSource {
public:
    // (scene type, segment, segment position, hero height); a negative segment on the bonus road.
    virtual engine::Vec4 GetPointRunTerrain() = 0;
    virtual const std::string& CodesRunTerrain() const = 0;

protected:
    ~ResumePointSource() = default;
};

// The rival-list loader on the resource holder.
class RivalListLoader {
public:
    virtual void CallStart() = 0;

protected:
    ~RivalListLoader() = default;
};

// The pool of pickups that the run reset puts back.
class PickupPool {
public:
    virtual void ResetAllItems() = 0;

protected:
    ~PickupPool() = default;
};

// An in-run consumable button, told when the hoverbike head start is held back or allowed again.
class RunItemButton {
public:
    virtual void ShowHoverbikeAllowed(bool allowed) = 0;

protected:
    ~RunItemButton() = default;
};

// The pool of terrain segments that the loading scene builds while its bar fills.
class TerrainPoolBuilder {
public:
    virtual void CallStart() = 0;
    virtual float GetPercent() const = 0;

protected:
    ~TerrainPoolBuilder() = default;
};

// A particle effect that a shared operation plays (the revival's parReborn).
class PlayedEffect {
public:
    // The effect's particles alone, without a sound of its own.
    virtual void PlaySystems() = 0;

protected:
    ~PlayedEffect() = default;
};
