/*
 * Turns the worker figure to its work and later removes it, through two triggers that share the
 * static check flag. "Task" sets the flag and "Reset" consumes it, so a figure touching "Reset"
 * before it has been to work stays in the scene.
 */
#include "game/tasks/Worker.h"

#include "engine/core/StaticState.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Binder.h"
#include "game/Names.h"

bool Worker::check = false;

void Worker::Bind(Binder<Worker>& b)
{
    b.Method("setRotations", &Worker::setRotations);
}

void Worker::Register()
{
    StaticState::Register([] { check = false; });
}

void Worker::Start()
{
    check = false;
}

void Worker::OnTriggerEnter(Collider& other)
{
    GameObject& figure = other.Owner();
    if (figure.Tag() != kTagPerson)
        return;
    if (Owner().Name() == "Task") {
        person = &figure;
        Invoke("setRotations", 1);
        check = true;
    } else if (Owner().Name() == "Reset" && check) {
        check = false;
        figure.SetActive(false);
    }
}

void Worker::setRotations()
{
    if (GameObject* figure = person.Get())
        figure->Transform().SetRotation(Owner().Transform().Rotation());
}
