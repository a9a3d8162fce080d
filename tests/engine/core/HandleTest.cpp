/*
 * Checks that a Handle follows its target's life. It keeps pointing at the object until the frame
 * in which Destroy was called ends, then reads as null. Using an empty handle throws EngineError,
 * whether it was never set or has lost its target.
 */
#include "engine/reflect/Binder.h"
#include "tests/support/Recorder.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

TEST(Handle, ReadsEmptyOnceItsTargetIsDestroyed)
{
    TestScene t;
    GameObject& o = t.Object("O");
    Recorder& r = o.AddComponent<Recorder>();
    Handle<GameObject> object = o;
    Handle<Recorder> recorder = r;
    // Converting to a base type keeps the link to the target, so this handle empties with the
    // others.
    Handle<Component> as_base = recorder;
    EXPECT_EQ(object.Get(), &o);
    EXPECT_EQ(as_base.Get(), &r);
    EXPECT_TRUE(as_base == recorder);

    Engine::Current().Destroy(o);
    EXPECT_TRUE(object) << "destroy waits for the end of the frame";
    t.Step();
    EXPECT_FALSE(object);
    EXPECT_FALSE(recorder);
    EXPECT_FALSE(as_base);
    EXPECT_TRUE(recorder == nullptr);
}

TEST(Handle, UsingAnEmptyHandleIsAnEngineErrorNotACrash)
{
    TestScene t;
    Handle<GameObject> never_set;
    EXPECT_THROW(never_set->SetActive(false), EngineError);
    Handle<GameObject> gone = t.Object("Gone");
    Engine::Current().Destroy(*gone);
    t.Step();
    EXPECT_THROW((void)gone->Name(), EngineError);
}
