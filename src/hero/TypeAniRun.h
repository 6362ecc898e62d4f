// The hero's clip states. The run values (runNormal … runJumper) also name the run set the
// power-ups switch between.
#pragma once

enum class TypeAniRun {
    none = 0, idleMenu,
    runNormal = 2, runMagnet, runSkis, runSkisMagnet, runRocket, runRocketMagnet, runCable,
    runCableMagnet, runJumper, runBonus,
    jumpNormal = 12, jumpPower, jumpMagnet, jumpMagnetPower, jumpSkis, jumpSkisPower, jumpSkisMagnet,
    jumpSkisMagnetPower,
    fallNormal = 20, fallMagnet, fallSkis, fallSkisMagnet, fallRocket, fallCable, fallJumper,
    moveNormalLeft = 27, moveMagnetLeft, moveSkisLeft, moveSkisMagnetLeft, moveRocketLeft,
    moveRocketMagnetLeft, moveCableLeft, moveCableMagnetLeft,
    moveNormalRight = 35, moveMagnetRight, moveSkisRight, moveSkisMagnetRight, moveRocketRight,
    moveRocketMagnetRight, moveCableRight, moveCableMagnetRight,
    downNormal = 43, downMagnet, downSkis, downSkisMagnet,
    callSkis = 47, balloonUp, balloonDown, balloonDriver,
    seeSideLeft = 51, seeSideRight, wallLeftSkis, wallRightSkis, wallLeftSkisMagnet, wallRightSkisMagnet,
    dieFront = 57, dieBack, dieBackScene, dieCatch,
};

// The side of a solid contact. `top` is never produced.
enum class TypeCollider { top = 0, bottom, right, left, front, slower };
