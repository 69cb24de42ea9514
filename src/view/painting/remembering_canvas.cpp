/*
 * Passes drawing settings on to a target canvas and notes them in a settings record that outlives
 * this object. The constructor replays the record into the target, so a paint begins with the pen,
 * brush and font that the last one left, and each setter then updates the record and the target
 * together.
 */
#include "view/painting/remembering_canvas.h"

Remembering_canvas::Remembering_canvas(Canvas& target, Canvas_settings& settings)
    : target_(target), settings_(settings)
{
    // The target is called directly because the record already holds these values.
    target_.set_pen_colour(settings_.pen_colour);
    target_.set_pen_width(settings_.pen_width);
    target_.set_brush(settings_.brush_style, settings_.brush_colour);
    target_.set_font_face(settings_.font_face);
    target_.set_font_height(settings_.font_height);
    target_.set_font_colour(settings_.font_colour);
}

void Remembering_canvas::set_pen_colour(Screen_colour colour)
{
    settings_.pen_colour = colour;
    target_.set_pen_colour(colour);
}

void Remembering_canvas::set_pen_width(int width)
{
    settings_.pen_width = width;
    target_.set_pen_width(width);
}

void Remembering_canvas::set_brush(Brush_style style, Screen_colour colour)
{
    settings_.brush_style = style;
    settings_.brush_colour = colour;
    target_.set_brush(style, colour);
}

void Remembering_canvas::set_font_height(int height)
{
    settings_.font_height = height;
    target_.set_font_height(height);
}

void Remembering_canvas::set_font_colour(Screen_colour colour)
{
    settings_.font_colour = colour;
    target_.set_font_colour(colour);
}

void Remembering_canvas::set_font_face(Font_face face)
{
    settings_.font_face = face;
    target_.set_font_face(face);
}
