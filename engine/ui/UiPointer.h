#pragma once
#include <glm/vec2.hpp>
#include <string_view>

class GameObject;

// The one pointer dispatch, for the window's mouse and touch and for scripts.
// A point hits the topmost active UI object that catches the pointer (a graphic
// with raycast_target, or a control) and has a size; the control on it or on its nearest parent
// gets the press if it is interactable. Something in front covers what is behind.
// Releasing over the pressed control clicks it. Each finger is its own pointer
// (the mouse is pointer 0), so one can hold the accelerator while another steers.
// A key stands in for a finger on a named control: pressed at the control's
// centre with a pointer of its own, so it reaches exactly what a finger there would.
// A press of the mouse or a finger hides the keyboard's focus (UiFocus).
class UiPointer
{
public:
    static GameObject* FrontAt(glm::vec2 position); // the topmost object that catches the pointer there
    static GameObject* HitTest(glm::vec2 position); // the control that would take a press there
    static void Down(glm::vec2 position, int pointer = 0);
    static void Move(glm::vec2 position, int pointer = 0);
    static void Up(glm::vec2 position, int pointer = 0);
    // Whether a finger could press the object at its centre: on the screen,
    // interactable, not covered (it is the control the hit test finds there).
    static bool CanPress(const GameObject& object);
    // The active object of that name a finger could press at its centre, with no
    // ad on screen. Null when there is none.
    static GameObject* PressableNamed(std::string_view name);
    // Lets go of the pointer over the centre of what it pressed (a click, unless
    // something now covers it); nothing when it pressed nothing.
    static void Release(int pointer);
    static void Reset();
    static void Register(); // its reset for each engine run; once a process
};
