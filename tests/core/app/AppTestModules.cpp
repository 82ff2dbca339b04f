/*
 * Hands each scripted module class with its interface to TOWER_MODULE, once per pair, in one
 * source file, so that test files can share the class header without repeating the pairs in each
 * of them.
 */
#include "AppTestSupport.h"

#include "core/app/ModuleRegistry.h"

namespace AppTesting {

TOWER_MODULE(Base, IBase)
TOWER_MODULE(Left, ILeft)
TOWER_MODULE(Right, IRight)
TOWER_MODULE(Top, ITop)
TOWER_MODULE(CycleA, ICycleA)
TOWER_MODULE(CycleB, ICycleB)
TOWER_MODULE(RingA, IRingA)
TOWER_MODULE(RingB, IRingB)
TOWER_MODULE(RingC, IRingC)
TOWER_MODULE(First, IFirst)
TOWER_MODULE(Second, ISecond)
TOWER_MODULE(Third, IThird)
TOWER_MODULE(Fourth, IFourth)
TOWER_MODULE(NeedsFirst, INeedsFirst)
TOWER_MODULE(NeedsNeedsFirst, INeedsNeedsFirst)
TOWER_MODULE(Unbuildable, IUnbuildable)
TOWER_MODULE(NeedsUnbuildable, INeedsUnbuildable)
TOWER_MODULE(NeedsMissing, INeedsMissing)

}  // namespace AppTesting
