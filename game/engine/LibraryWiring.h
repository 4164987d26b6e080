#pragma once

namespace pm {

class AppRoot;

// Where the game meets its support library, in one place.
//
// What the game hands the library, once, before the root's start-up reads any of it: the
// descriptions of the game's classes for the field enumeration; in LibConsts the library's store
// name, the frame rate, the target store, the canvas, the root, the platform, a new initialized
// statistics record, the design canvas's size and vertical scale, the app's version and its five
// display names, the debug switch, the splash time and the Android analytics key; in GameURLs the
// store package id. The names and keys come from the app settings.
//
// What the library asks back, through LibConsts::root (the AppRoot interface): whether the splash
// still covers the canvas (the ad configuration and the promotion strip wait for it), and the
// root's placed objects for the field enumeration. Nothing else of the game is reachable from it.
namespace LibraryWiring {

// Fills the library's settings (takeSettings included) and makes `root` the one it asks back,
// until the run's process state is reset.
void connect(AppRoot& root);

// The part of the fill that is read from the app settings alone: the library's store name, the
// store package id, the five display names, the debug switch and the Android analytics key. For a
// run of the library without the game, as its tests make.
void takeSettings();

}  // namespace LibraryWiring

}  // namespace pm
