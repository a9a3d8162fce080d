#pragma once
#include <glm/vec2.hpp>

class GameObject;

// The keyboard's and the gamepad's place on the screen, so every screen can be
// played without a pointer. One control holds the focus at a time, chosen among
// those a finger could press now (shown, interactable, not covered, no ad on
// screen): moved by direction to the nearest control that way, or in reading
// order (Tab), and pressed as a finger on its centre would press it. A focused
// slider is stepped along instead.
//
// The focus is shown (the window frames it) once a key has moved or pressed it,
// and hidden by a pointer press. The first key only shows it where it is.
//
// A panel that opens (FocusPanel) takes it on the control the panel names, or,
// naming none, holds it back from all its controls until the player moves it (a
// press does nothing till then); a panel that closes gives it back to the
// control that held it before it opened. When its control goes otherwise
// (covered, hidden, or the control it was given back to is gone or can no longer
// be pressed), the focus settles on the control nearest where it was. A scene
// just loaded starts with it hidden, on its panel's control or else its first
// control in reading order.
class UiFocus
{
public:
    enum class Way
    {
        Left,
        Right,
        Up,
        Down,
        Next,
        Previous
    };

    // The control with the focus now; null when nothing on screen can take it.
    static GameObject* Focused();
    static bool Shown();
    static void Hide();

    // Shows the focus; moves it unless it was hidden. False when there is
    // nothing to move to that way (the focus stays).
    static bool Move(Way way);
    // Down on the focused control, with the given pointer; Release lifts it.
    // False when nothing was pressed (the focus was only shown).
    static bool Press(int pointer);
    // A focused slider's value moved by `steps` twentieths of its range (at
    // least one whole number), as a drag would; false when no slider is focused.
    static bool Step(float steps);

    // A panel came up or went (FocusPanel's hooks): `first` is the control it
    // names, null for none.
    static void Opened(GameObject& panel, GameObject* first);
    static void Closed(GameObject& panel);
    // The focus goes on to `to` if `from` holds it: a control about to hide
    // hands it to the one that takes its place.
    static void Pass(const GameObject& from, GameObject& to);

    static void Reset();
    static void Register(); // its reset for each engine run; once a process
};
