/*
 * Hands the whole job to TriangleExplosion, whose own start-up splits the mesh.
 */
#include "game/world/DivideCube.h"

#include "engine/reflect/Binder.h"
#include "game/world/TriangleExplosion.h"

void DivideCube::Start()
{
    Owner().AddComponent<TriangleExplosion>();
}
