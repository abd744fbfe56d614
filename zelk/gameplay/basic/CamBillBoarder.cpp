#include "zelk/gameplay/basic/CamBillBoarder.h"

#include "engine/core/Fields.h"
#include "engine/render/Camera.h"
#include "zelk/gameplay/camera/CamKeep.h"

namespace ZELK {

void CamBillBoarder::LateUpdate() {
    if (!CamKeep::isRegistered()) return;
    transform().SetRotation(CamKeep::main()->transform().rotation());
}

}  // namespace ZELK

ENGINE_COMPONENT(ZELK::CamBillBoarder);
