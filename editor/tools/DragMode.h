// The mouse modes of the canvas: which tool has the gesture.
#pragma once

enum class DragMode : int {
    Idle,          // no button held
    RubberBand,    // selecting with a frame
    Pressed,       // pressed on an item, not yet moved
    Moving,        // moving the selection (Shift locks, Ctrl copies)
    Resizing,      // dragging a handle
    Cropping,      // dragging a handle of a picture with Ctrl
    Guide,         // moving a guide
    ContainerEdge, // dragging the edge of the page or a band
    Placing,       // a new item follows the mouse until the press
    Count
};
